#pragma once
// Turns the piece table into the skin's bitmaps, and into a contact sheet for people.
#include <string>

#include "PieceTable.h"
#include "Raster.h"

// The whole bitmap of one file: every piece drawn at its rectangle, the rest see-through.
Image24 RenderImage(SkinFile f);

// Draws one piece into `img` at its rectangle: state images side by side, then the mask row
// (black where the image shows, white where it is see-through) when the mask type is 1.
void RenderPiece(const Piece& p, Image24& img);

// Both bitmaps at twice their size with every piece outlined, above a row of sample controls
// put together from the pieces the way the engine slices them.
Image24 ContactSheet();

// Writes Master.bmp and ButtonHuge.bmp into `dir`; throws std::runtime_error on failure.
void WriteSkinImages(const std::string& dir);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
