#pragma once
// The tables of a loaded skin as JSON, for skin authors and for reviews.
#include <string>

class TsSkinManager;

std::string DumpSkinJson(TsSkinManager& manager);
// GetSkinIndex, GetMaskIndex, GetTextureIndex and GetPatternIndex of one
// section and property.
std::string LookupJson(TsSkinManager& manager, const std::string& section, const std::string& property);
