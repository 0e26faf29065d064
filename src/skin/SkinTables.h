#pragma once
// The run-time tables of a loaded skin: one general-data entry per section,
// one mask per image reference, one pattern per large JPEG. The options file
// is parsed once into these; painting reads them and never the options text.
//
// An index into a table is -1 when there is none; every consumer tests for a
// negative index before it indexes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TypInfo.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TColor.h"
#include "framework/graphics/TJPEGImage.h"
#include "platform/core/WinTypes.h"

class TsSkinManager;

enum TvlImgType : std::uint8_t { itisaBorder, itisaTexture, itisaGlyph };
UG_ENUM_INFO(TvlImgType, "itisaBorder", "itisaTexture", "itisaGlyph");

enum TsControlBevel : std::uint8_t { cbNone, cbRaisedSoft, cbLoweredSoft, cbRaisedHard, cbLoweredHard };
UG_ENUM_INFO(TsControlBevel, "cbNone", "cbRaisedSoft", "cbLoweredSoft", "cbRaisedHard", "cbLoweredHard");

// One stop of a parsed gradient.
struct TsGradPoint {
  TColor Color1 = 0;
  TColor Color2 = 0;
  std::uint8_t Percent = 0;  // 0..100
  std::int32_t Mode = 0;
  std::int32_t Reserved = 0;  // not filled at load
};
using TsGradArray = std::vector<TsGradPoint>;

struct TsGeneralData {
  std::string ParentClass;
  std::string SectionName;
  TColor Color = 0xFFFFFF;
  TsControlBevel Bevel = cbNone;
  TColor FontColor = 0, TCLeft = -1, TCTop = -1, TCRight = -1, TCBottom = -1;
  TColor HotFontColor = 0, HotTCLeft = -1, HotTCTop = -1, HotTCRight = -1, HotTCBottom = -1;
  bool GiveOwnFont = false;
  bool ReservedBoolean = false;
  std::int32_t ShadowBlur = 6;
  TColor ShadowColor = 0;
  bool ShadowEnabled = false;
  std::int32_t ShadowOffset = 3;
  std::int32_t ShadowTransparency = 50;
  std::int32_t Transparency = 0;
  std::int32_t GradientPercent = 0;
  std::string GradientData = " ";
  TsGradArray GradientArray;
  std::int32_t ImagePercent = 0;
  bool ShowFocus = false;
  bool FadingEnabled = false;
  std::int32_t FadingIntervalIn = 5;
  std::int32_t FadingIntervalOut = 5;
  std::int32_t FadingIterations = 5;
  TColor HotColor = 0xFFFFFF;
  std::int32_t HotTransparency = 0;
  TsControlBevel HotBevel = cbNone;
  std::int32_t HotGradientPercent = 0;
  std::string HotGradientData;
  TsGradArray HotGradientArray;
  std::int32_t HotImagePercent = 0;
  TColor BorderColor1 = 0;
  TColor BorderColor2 = 0;
};
using TsGeneralDataArray = std::vector<TsGeneralData>;

struct TsMaskData {
  // The mask's own image (file images, small JPEG textures); none means the
  // rectangle is cut from the manager's master image.
  std::unique_ptr<TBitmap> Bmp;
  std::string SectionName;
  std::string PropertyName;
  win::RECT R;
  std::int16_t ImageCount = 0;
  std::int16_t MaskType = 0;
  std::int16_t BorderWidth = 0;
  std::int16_t StretchMode = 0;
  TvlImgType ImgType = itisaBorder;
  TsSkinManager* Manager = nullptr;
  std::int16_t WL = 0, WT = 0, WR = 0, WB = 0;

  // Computed wide: a skin may give any 32-bit coordinates.
  int Width() const { return Span(R.left, R.right); }
  int Height() const { return Span(R.top, R.bottom); }

 private:
  static int Span(std::int32_t from, std::int32_t to) {
    const std::int64_t d = std::int64_t{to} - from;
    return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int>(d);
  }
};
using TsMaskArray = std::vector<TsMaskData>;

struct TsPatternData {
  std::unique_ptr<TJPEGImage> Img;
  std::string SectionName;  // upper case
  std::string PropertyName;  // upper case
};
using TsPatternArray = std::vector<TsPatternData>;

// The indexes of one section and its usual images, cached so that scroll
// bars, combo boxes and tabs need not search on every paint.
struct TvlSectionIndexes {
  std::int16_t SkinIndex = -1;
  std::int16_t BorderIndex = -1;
  std::int16_t GlyphIndex = -1;
  std::int16_t PatternIndex = -1;
  std::int16_t HotPatternIndex = -1;
};

struct TConstantSkinData {
  std::int16_t IndexGlobalInfo = -1;
  // GLOBALINFO's check and radio glyphs.
  std::int16_t CheckBoxChecked = -1, CheckBoxUnChecked = -1, CheckBoxGrayed = -1;
  std::int16_t RadioButtonChecked = -1, RadioButtonUnChecked = -1, RadioButtonGrayed = -1;
  std::int16_t SmallCheckBoxChecked = -1, SmallCheckBoxUnChecked = -1, SmallCheckBoxGrayed = -1;
  // COMBOBTN (border by exact lookup, patterns as textures) and COMBOBOX's glyph.
  TvlSectionIndexes ComboBtn;
  std::int16_t ComboBoxGlyph = -1;
  // TABTOP, TABBOTTOM, TABLEFT, TABRIGHT: skin index and border.
  TvlSectionIndexes Tabs[4];
  // SCROLLBTNTOP, SCROLLBTNBOTTOM, SCROLLBTNLEFT, SCROLLBTNRIGHT.
  TvlSectionIndexes ScrollBtns[4];
  // SCROLLSLIDERV, SCROLLSLIDERH.
  TvlSectionIndexes ScrollSliders[2];
  // SCROLLBAR1H, SCROLLBAR1V, SCROLLBAR2H, SCROLLBAR2V (no glyph).
  TvlSectionIndexes ScrollBars[4];
};

enum TvlTabSide { tsTop, tsBottom, tsLeft, tsRight };
