#pragma once
// TsSkinData: the skin-wide values of the manager's current skin (from the
// options file's GLOBALINFO, or from a stored skin's properties).
#include <cstdint>
#include <string>

#include "framework/core/TObject.h"
#include "framework/graphics/TColor.h"

class TsSkinData : public TObject {
  UG_CLASS(TsSkinData, TObject)

  TsSkinData() = default;

  // True while a loaded skin has been announced to the windows.
  bool Active = false;
  // Folder prefix (ending in "\") of the file names in the options file;
  // empty for internal skins.
  std::string SkinPath;
  double Version = 0;
  std::string Author;
  std::string Description;
  TColor Shadow1Color = 0;
  std::int32_t Shadow1Offset = 0;
  std::int32_t Shadow1Blur = -1;
  std::int32_t Shadow1Transparency = 0;
  TColor BorderColor = 0;
  std::int32_t BISpacing = 0;
  std::int32_t BIVAlign = 0;

  // Back to the values of no skin (the path stays: it follows SkinDirectory).
  void ResetValues();
};
