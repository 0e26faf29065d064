/*
 * Turns parsed skin options, or a stored skin's collections, into the manager's runtime tables.
 * These are masks (an own bitmap or a rectangle), patterns (large JPEGs) and one general-data
 * entry per section. Run fills them in a fixed order: masks, which also hand the master bitmap to
 * the manager, then patterns, then general data. MergeCommonSections adds a second options set on
 * top and adds general data only for sections the manager lacks. LoadStoredSkin fills the same
 * tables from TsStoredSkin collections. All three append to Masks, Patterns and GeneralData rather
 * than replacing them.
 */
#include "skin/TvlSkinLoader.h"

#include <algorithm>

#include "framework/core/SysUtils.h"
#include "framework/graphics/TColor.h"
#include "skin/ImageReference.h"
#include "skin/SkinImageSource.h"
#include "skin/SkinOptions.h"
#include "skin/TsSkinManager.h"

namespace {

constexpr const char* kGlobalInfo = "GLOBALINFO";
// A JPEG of at least this many pixels stays compressed as a pattern.
constexpr std::int64_t kPatternPixels = 90000;

// SameText compares without regard to letter case, so "GlobalInfo" also matches.
bool IsGlobalInfo(std::string_view section) { return SameText(section, kGlobalInfo); }

// Keys of GLOBALINFO that are not image references whatever they hold: the
// master image's name, and two free texts (a "#" in a description must not
// make the skin unloadable).
bool IsGlobalText(std::string_view section, std::string_view key) {
  return IsGlobalInfo(section) &&
         (SameText(key, "MASTERBITMAP") || SameText(key, "AUTHOR") || SameText(key, "DESCRIPTION"));
}

// Percentages are compared with exactly 100 by the painters; a skin's 150
// means "fully".
std::int32_t Percent(std::int32_t value) { return std::clamp(value, 0, 100); }

TsControlBevel Bevel(std::int32_t value) {
  // Values outside the enum's range become cbNone instead of being cast to an undefined
  // enumerator.
  return value >= cbNone && value <= cbLoweredHard ? static_cast<TsControlBevel>(value) : cbNone;
}

// With upperNames false, the section and key names keep the case the options give them.
TsMaskData NewMask(TsSkinManager& manager, const std::string& section, std::string_view key, bool upperNames) {
  TsMaskData m;
  m.SectionName = upperNames ? UpperCase(section) : section;
  m.PropertyName = upperNames ? UpperCase(key) : std::string(key);
  m.Manager = &manager;
  return m;
}

void SetFields(TsMaskData& m, const TvlImageReference& ref) {
  // ClampToInt16 narrows each parsed value into the mask's fields instead of letting it wrap.
  m.ImageCount = ClampToInt16(ref.ImageCount);
  m.MaskType = ClampToInt16(ref.MaskType);
  m.BorderWidth = ClampToInt16(ref.BorderWidth);
  m.StretchMode = ClampToInt16(ref.StretchMode);
  m.ImgType = ref.ImgType;
  m.WL = ClampToInt16(ref.WL);
  m.WT = ClampToInt16(ref.WT);
  m.WR = ClampToInt16(ref.WR);
  m.WB = ClampToInt16(ref.WB);
  // This runs after WL to WB are copied, so whatever it sets replaces them.
  if (ref.DefaultWidths) SetDefaultBorderWidths(m);
}

void OwnBitmap(TsMaskData& m, std::unique_ptr<TBitmap> bmp) {
  // The rectangle covers the whole bitmap and is read before the pointer is moved.
  m.R = win::RECT{0, 0, bmp->Width(), bmp->Height()};
  m.Bmp = std::move(bmp);
}

// A mask of rule 5: the file's whole bitmap, three state images over a mask row.
void AddFileMask(TsSkinManager& manager, const std::string& section, std::string_view key,
                 std::unique_ptr<TBitmap> bmp) {
  TvlImageReference ref = ParseImageReference(key, "X.BMP");
  TsMaskData m = NewMask(manager, section, key, true);
  // File masks are always converted to 24-bit before they are stored.
  bmp->SetPixelFormat(pf24bit);
  OwnBitmap(m, std::move(bmp));
  SetFields(m, ref);
  manager.Masks.push_back(std::move(m));
}

void AddPattern(TsSkinManager& manager, const std::string& section, std::string_view key,
                std::unique_ptr<TJPEGImage> jpeg) {
  TsPatternData p;
  p.Img = std::move(jpeg);
  // Pattern names are always stored upper-cased.
  p.SectionName = UpperCase(section);
  p.PropertyName = UpperCase(key);
  manager.Patterns.push_back(std::move(p));
}

}  // namespace

void TvlSkinLoader::Run() {
  LoadAllMasks();
  LoadAllPatterns();
  LoadAllGeneralData();
}

void TvlSkinLoader::LoadAllMasks() {
  // An empty MASTERBITMAP leaves masterImage null, and the manager is handed that null.
  const std::string master = FOptions.ReadString(kGlobalInfo, "MASTERBITMAP", "");
  std::unique_ptr<TBitmap> masterImage;
  if (!master.empty()) masterImage = FImages.LoadBitmap(master, master);
  FManager.AdoptMasterBitmap(std::move(masterImage));

  for (int s = 0; s < FOptions.SectionCount(); ++s) {
    const std::string& section = FOptions.SectionName(s);
    for (const TvlSkinOptions::TKeyValue& kv : FOptions.SectionKeys(s)) {
      // Free texts are skipped before parsing, so a "#" in AUTHOR or DESCRIPTION never becomes a
      // reference.
      if (IsGlobalText(section, kv.Key)) continue;
      const TvlImageReference ref = ParseImageReference(kv.Key, kv.Value);
      // Ordinary values parse to rkNone and add no mask.
      if (ref.Kind == rkNone) continue;
      TsMaskData m = NewMask(FManager, section, kv.Key, ref.UpperNames);
      if (ref.Kind == rkExternal || ref.Kind == rkFile) {
        std::unique_ptr<TBitmap> bmp = FImages.LoadBitmap(ref.FileName, ref.FileName);
        // A bitmap that failed to load, or has zero width, is dropped without a message, and its
        // mask with it.
        if (!bmp || bmp->Width() == 0) continue;
        // Only an external texture keeps its own pixel format. Every rkFile image and every
        // non-texture is made 24-bit.
        if (ref.Kind == rkFile || ref.ImgType != itisaTexture) bmp->SetPixelFormat(pf24bit);
        OwnBitmap(m, std::move(bmp));
      } else {
        // Other references get only the parsed rectangle and no bitmap of their own.
        m.R = ref.R;
      }
      SetFields(m, ref);
      FManager.Masks.push_back(std::move(m));
    }
  }
}

void TvlSkinLoader::LoadAllPatterns() {
  for (int s = 0; s < FOptions.SectionCount(); ++s) {
    const std::string& section = FOptions.SectionName(s);
    for (const TvlSkinOptions::TKeyValue& kv : FOptions.SectionKeys(s)) {
      // GLOBALINFO's texts are excluded here too, even when their value looks like a JPEG name.
      if (IsGlobalText(section, kv.Key) || !IsJpegReference(kv.Value)) continue;
      std::unique_ptr<TJPEGImage> jpeg = FImages.LoadJpeg(UpperCase(kv.Value), std::string(kv.Value));
      if (!jpeg || jpeg->Width() == 0) continue;
      // The product is widened to 64 bits, so large dimensions cannot overflow it.
      if (std::int64_t{jpeg->Width()} * jpeg->Height() >= kPatternPixels) {
        AddPattern(FManager, section, kv.Key, std::move(jpeg));
        continue;
      }
      // Small pictures are tiled, which is cheaper from a bitmap.
      auto bmp = std::make_unique<TBitmap>();
      bmp->Assign(jpeg.get());
      bmp->SetPixelFormat(pf24bit);
      TsMaskData m = NewMask(FManager, section, kv.Key, true);
      OwnBitmap(m, std::move(bmp));
      // A small JPEG becomes a single-image texture mask, drawn by tiling.
      m.ImageCount = 1;
      m.ImgType = itisaTexture;
      FManager.Masks.push_back(std::move(m));
    }
  }
}

namespace {
// The keys of a section that its general-data entry reads.
enum TGeneralKey {
  // The order must match kGeneralKeys, because one enum value indexes both that table and FKeyIds.
  gkColor, gkBevel, gkShadowBlur, gkShadowOffset, gkShadowTransparency, gkShadowEnabled, gkReservedBoolean,
  gkGiveOwnFont, gkFontColor, gkTCLeft, gkTCTop, gkTCRight, gkTCBottom, gkHotFontColor, gkHotTCLeft, gkHotTCTop,
  gkHotTCRight, gkHotTCBottom, gkTransparency, gkGradientPercent, gkImagePercent, gkGradientData, gkShowFocus,
  gkFadingEnabled, gkFadingIntervalIn, gkFadingIntervalOut, gkFadingIterations, gkHotColor, gkHotTransparency,
  gkHotBevel, gkHotGradientPercent, gkHotGradientData, gkHotImagePercent, gkBorderColor1, gkBorderColor2,
  gkParentClass, gkShadowColor, gkCount
};
// The table is sized by gkCount, so an extra name fails to compile. Each name must stay at its
// enum's position.
constexpr const char* kGeneralKeys[gkCount] = {
  "COLOR", "BEVEL", "SHADOWBLUR", "SHADOWOFFSET", "SHADOWTRANSPARENCY", "SHADOWENABLED", "RESERVEDBOOLEAN",
  "GIVEOWNFONT", "FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM", "HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP",
  "HOTTCRIGHT", "HOTTCBOTTOM", "TRANSPARENCY", "GRADIENTPERCENT", "IMAGEPERCENT", "GRADIENTDATA", "SHOWFOCUS",
  "FADINGENABLED", "FADINGINTERVALIN", "FADINGINTERVALOUT", "FADINGITERATIONS", "HOTCOLOR", "HOTTRANSPARENCY",
  "HOTBEVEL", "HOTGRADIENTPERCENT", "HOTGRADIENTDATA", "HOTIMAGEPERCENT", "BORDERCOLOR1", "BORDERCOLOR2",
  "PARENTCLASS", "SHADOWCOLOR",
};
}  // namespace

TsGeneralData TvlSkinLoader::ReadGeneralData(const std::string& name) const {
  const TvlSkinOptions& o = FOptions;
  // The key numbers are looked up once per load rather than once per read.
  if (FKeyIds.empty())
    for (const char* key : kGeneralKeys) FKeyIds.push_back(o.KeyId(key));
  const int s = o.SectionIndex(name);
  // Int, Str and Bool all read by key number through section index s. Each one's default applies
  // when the read finds nothing.
  auto Int = [&](TGeneralKey k, std::int32_t def) { return o.ReadIntInherited(s, FKeyIds[k], def); };
  auto Str = [&](TGeneralKey k, const char* def) { return o.ReadStrInherited(s, FKeyIds[k], def); };
  auto Bool = [&](TGeneralKey k) { return o.ReadBoolInherited(s, FKeyIds[k]); };
  TsGeneralData gd;
  // Not inherited: the section's own values only.
  const std::string_view* parent = o.FindId(s, FKeyIds[gkParentClass]);
  gd.ParentClass = parent != nullptr ? std::string(*parent) : std::string();
  gd.SectionName = name;
  // ColorToRGB turns the stored colour value into a plain RGB value before it is cast to TColor.
  gd.Color = static_cast<TColor>(ColorToRGB(Int(gkColor, 0xFFFFFF)));
  gd.Bevel = Bevel(Int(gkBevel, 0));
  gd.ShadowBlur = Int(gkShadowBlur, 6);
  gd.ShadowOffset = Int(gkShadowOffset, 3);
  const std::string_view* shadowColor = o.FindId(s, FKeyIds[gkShadowColor]);
  // StrToIntDef turns text that is not an integer into 0.
  gd.ShadowColor = shadowColor != nullptr ? StrToIntDef(std::string(*shadowColor), 0) : 0;
  gd.ShadowTransparency = Percent(Int(gkShadowTransparency, 50));
  gd.ShadowEnabled = Bool(gkShadowEnabled);
  gd.ReservedBoolean = Bool(gkReservedBoolean);
  gd.GiveOwnFont = Bool(gkGiveOwnFont);
  gd.FontColor = Int(gkFontColor, 0);
  gd.TCLeft = Int(gkTCLeft, -1);
  gd.TCTop = Int(gkTCTop, -1);
  gd.TCRight = Int(gkTCRight, -1);
  gd.TCBottom = Int(gkTCBottom, -1);
  gd.HotFontColor = Int(gkHotFontColor, 0);
  gd.HotTCLeft = Int(gkHotTCLeft, -1);
  gd.HotTCTop = Int(gkHotTCTop, -1);
  gd.HotTCRight = Int(gkHotTCRight, -1);
  gd.HotTCBottom = Int(gkHotTCBottom, -1);
  gd.Transparency = Percent(Int(gkTransparency, 0));
  gd.GradientPercent = Percent(Int(gkGradientPercent, 0));
  gd.ImagePercent = Percent(Int(gkImagePercent, 0));
  gd.GradientData = Str(gkGradientData, " ");
  // A single space means "no gradient" and leaves GradientArray untouched.
  if (gd.GradientData != " ") gd.GradientArray = ParseGradientData(gd.GradientData);
  gd.ShowFocus = Bool(gkShowFocus);
  gd.FadingEnabled = Bool(gkFadingEnabled);
  gd.FadingIntervalIn = Int(gkFadingIntervalIn, 5);
  gd.FadingIntervalOut = Int(gkFadingIntervalOut, 5);
  gd.FadingIterations = Int(gkFadingIterations, 5);
  gd.HotColor = Int(gkHotColor, 0xFFFFFF);
  gd.HotTransparency = Percent(Int(gkHotTransparency, 0));
  gd.HotBevel = Bevel(Int(gkHotBevel, 0));
  gd.HotGradientPercent = Percent(Int(gkHotGradientPercent, 0));
  gd.HotGradientData = Str(gkHotGradientData, "");
  if (gd.HotGradientData != " ") gd.HotGradientArray = ParseGradientData(gd.HotGradientData);
  gd.HotImagePercent = Percent(Int(gkHotImagePercent, 0));
  gd.BorderColor1 = Int(gkBorderColor1, 0);
  gd.BorderColor2 = Int(gkBorderColor2, 0);
  return gd;
}

void TvlSkinLoader::LoadAllGeneralData() {
  TsSkinData& sd = *FManager.SkinData();
  const TvlSkinOptions& o = FOptions;
  // VERSION is read as a floating-point number, with 0 when it is missing.
  sd.Version = o.ReadFloat(kGlobalInfo, "VERSION", 0);
  sd.Author = o.ReadString(kGlobalInfo, "AUTHOR", "");
  sd.Description = o.ReadString(kGlobalInfo, "DESCRIPTION", "");
  sd.Shadow1Color = o.ReadInteger(kGlobalInfo, "SHADOW1COLOR", 0);
  sd.Shadow1Offset = o.ReadStrictInteger(kGlobalInfo, "SHADOW1OFFSET", "0");
  sd.Shadow1Blur = o.ReadStrictInteger(kGlobalInfo, "SHADOW1BLUR", "-1");
  sd.Shadow1Transparency = o.ReadStrictInteger(kGlobalInfo, "SHADOW1TRANSPARENCY", "0");
  sd.BISpacing = o.ReadInteger(kGlobalInfo, "BISPACE", 0);
  sd.BIVAlign = o.ReadInteger(kGlobalInfo, "BIVALIGN", 0);
  sd.BorderColor = o.ReadInteger(kGlobalInfo, "BORDERCOLOR", 0);
  // Capacity grows by one entry per section, matching the loop below.
  FManager.GeneralData.reserve(FManager.GeneralData.size() + static_cast<std::size_t>(o.SectionCount()));
  // Every section gets an entry, GLOBALINFO included, in the order of the options.
  for (int s = 0; s < o.SectionCount(); ++s) FManager.GeneralData.push_back(ReadGeneralData(o.SectionName(s)));
}

// ---- Common sections -------------------------------------------------------

namespace {

// The reads of a common section: its own value, else the parent entry's, else
// the table's default (which TsGeneralData's initial values are).
class TvlCommonReader {
 public:
  TvlCommonReader(const TvlSkinOptions& o, std::string section, const TsGeneralData& base)
      : FO(o), FSection(std::move(section)), FBase(base) {}

  // -1 marks a missing key, so an explicit -1 in the section also falls back. For example,
  // TCLEFT=-1 with a parent TCLEFT of 4 gives 4.
  std::int32_t Int(const char* key, std::int32_t TsGeneralData::*field) const {
    const std::int32_t v = FO.ReadInteger(FSection, key, -1);
    return v != -1 ? v : FBase.*field;
  }
  bool Bool(const char* key, bool TsGeneralData::*field) const {
    // "?" marks a missing key. Any present value other than TRUE, in any case, reads as false:
    // "yes" gives false.
    const std::string v = FO.ReadString(FSection, key, "?");
    return v != "?" ? UpperCase(v) == "TRUE" : FBase.*field;
  }
  void Gradient(const char* key, std::string TsGeneralData::*text, TsGradArray TsGeneralData::*stops,
                TsGeneralData& gd) const {
    const std::string v = FO.ReadString(FSection, key, "?");
    // When the key is missing, both the text and the stops come from the base entry.
    if (v == "?") {
      gd.*text = FBase.*text;
      gd.*stops = FBase.*stops;
    } else {
      gd.*text = v;
      // A single space sets the text but leaves gd's stops untouched.
      if (v != " ") gd.*stops = ParseGradientData(v);
    }
  }

 private:
  // The reader holds references, so it must not outlive the options or the base entry it was built
  // from.
  const TvlSkinOptions& FO;
  std::string FSection;
  const TsGeneralData& FBase;
};

TsGeneralData ReadCommonSection(const TvlSkinOptions& o, const std::string& s, const TsGeneralData* parent,
                                const std::string& parentName) {
  // A default-built entry serves as the base when there is no parent. It lives until the end of
  // this function, and r refers to it.
  const TsGeneralData defaults;
  const TvlCommonReader r(o, s, parent != nullptr ? *parent : defaults);
  using G = TsGeneralData;
  TsGeneralData gd;
  gd.ParentClass = parentName;
  gd.SectionName = s;
  gd.Color = r.Int("COLOR", &G::Color);
  const std::int32_t bevel = o.ReadInteger(s, "BEVEL", -1);
  // The bevel is read directly so the range check applies. A missing value takes the parent's
  // bevel, or cbNone without a parent.
  gd.Bevel = bevel != -1 ? Bevel(bevel) : (parent ? parent->Bevel : cbNone);
  const std::int32_t hotBevel = o.ReadInteger(s, "HOTBEVEL", -1);
  gd.HotBevel = hotBevel != -1 ? Bevel(hotBevel) : (parent ? parent->HotBevel : cbNone);
  gd.ShadowBlur = r.Int("SHADOWBLUR", &G::ShadowBlur);
  gd.ShadowOffset = r.Int("SHADOWOFFSET", &G::ShadowOffset);
  gd.ShadowColor = r.Int("SHADOWCOLOR", &G::ShadowColor);
  gd.ShadowTransparency = Percent(r.Int("SHADOWTRANSPARENCY", &G::ShadowTransparency));
  gd.ShadowEnabled = r.Bool("SHADOWENABLED", &G::ShadowEnabled);
  gd.ReservedBoolean = r.Bool("RESERVEDBOOLEAN", &G::ReservedBoolean);
  gd.GiveOwnFont = r.Bool("GIVEOWNFONT", &G::GiveOwnFont);
  gd.FontColor = r.Int("FONTCOLOR", &G::FontColor);
  gd.TCLeft = r.Int("TCLEFT", &G::TCLeft);
  gd.TCTop = r.Int("TCTOP", &G::TCTop);
  gd.TCRight = r.Int("TCRIGHT", &G::TCRight);
  gd.TCBottom = r.Int("TCBOTTOM", &G::TCBottom);
  gd.HotFontColor = r.Int("HOTFONTCOLOR", &G::HotFontColor);
  gd.HotTCLeft = r.Int("HOTTCLEFT", &G::HotTCLeft);
  gd.HotTCTop = r.Int("HOTTCTOP", &G::HotTCTop);
  gd.HotTCRight = r.Int("HOTTCRIGHT", &G::HotTCRight);
  gd.HotTCBottom = r.Int("HOTTCBOTTOM", &G::HotTCBottom);
  gd.Transparency = Percent(r.Int("TRANSPARENCY", &G::Transparency));
  gd.GradientPercent = Percent(r.Int("GRADIENTPERCENT", &G::GradientPercent));
  gd.ImagePercent = Percent(r.Int("IMAGEPERCENT", &G::ImagePercent));
  r.Gradient("GRADIENTDATA", &G::GradientData, &G::GradientArray, gd);
  gd.ShowFocus = r.Bool("SHOWFOCUS", &G::ShowFocus);
  gd.FadingEnabled = r.Bool("FADINGENABLED", &G::FadingEnabled);
  gd.FadingIntervalIn = r.Int("FADINGINTERVALIN", &G::FadingIntervalIn);
  gd.FadingIntervalOut = r.Int("FADINGINTERVALOUT", &G::FadingIntervalOut);
  gd.FadingIterations = r.Int("FADINGITERATIONS", &G::FadingIterations);
  gd.HotColor = r.Int("HOTCOLOR", &G::HotColor);
  gd.HotTransparency = Percent(r.Int("HOTTRANSPARENCY", &G::HotTransparency));
  gd.HotGradientPercent = Percent(r.Int("HOTGRADIENTPERCENT", &G::HotGradientPercent));
  r.Gradient("HOTGRADIENTDATA", &G::HotGradientData, &G::HotGradientArray, gd);
  gd.HotImagePercent = Percent(r.Int("HOTIMAGEPERCENT", &G::HotImagePercent));
  gd.BorderColor1 = r.Int("BORDERCOLOR1", &G::BorderColor1);
  gd.BorderColor2 = r.Int("BORDERCOLOR2", &G::BorderColor2);
  return gd;
}

}  // namespace

void MergeCommonSections(TsSkinManager& manager, const TvlSkinOptions& common, const TvlSkinImageSource& images) {
  // With an empty master bitmap, "#" references are not parsed as such, and those values go on to
  // the .BMP check instead.
  const bool hasMaster = !manager.MasterBitmap()->Empty();
  for (int s = 0; s < common.SectionCount(); ++s) {
    const std::string& section = common.SectionName(s);
    if (IsGlobalInfo(section)) continue;
    for (const TvlSkinOptions::TKeyValue& kv : common.SectionKeys(s)) {
      // A lone "#" is not treated as a master reference.
      if (hasMaster && kv.Value.find('#') != std::string::npos && kv.Value != "#") {
        const TvlImageReference ref = ParseMasterReference(kv.Key, kv.Value);
        TsMaskData m = NewMask(manager, section, kv.Key, true);
        m.R = ref.R;
        SetFields(m, ref);
        manager.Masks.push_back(std::move(m));
      } else if (ContainsText(kv.Value, ".BMP")) {
        // FolderFile resolves the value to a path. An empty path means the file was not found, and
        // the key is skipped.
        const std::string path = images.FolderFile(std::string(kv.Value));
        if (path.empty()) continue;
        auto bmp = std::make_unique<TBitmap>();
        bmp->LoadFromFile(path);
        // Bitmaps narrower than 1 pixel add no mask.
        if (bmp->Width() >= 1) AddFileMask(manager, section, kv.Key, std::move(bmp));
      }
    }
  }
  // This second pass turns every JPEG reference into a pattern, whatever its size, and does not
  // skip GLOBALINFO.
  for (int s = 0; s < common.SectionCount(); ++s) {
    for (const TvlSkinOptions::TKeyValue& kv : common.SectionKeys(s)) {
      if (!IsJpegReference(kv.Value)) continue;
      const std::string path = images.FolderFile(std::string(kv.Value));
      if (path.empty()) continue;
      auto jpeg = std::make_unique<TJPEGImage>();
      jpeg->LoadFromFile(path);
      if (jpeg->Width() > 0) AddPattern(manager, common.SectionName(s), kv.Key, std::move(jpeg));
    }
  }
  for (int s = 0; s < common.SectionCount(); ++s) {
    const std::string& section = common.SectionName(s);
    // Sections the manager already has keep their entry. Only new sections get one here.
    if (manager.GetSkinIndex(section) >= 0) continue;
    // "-1" marks a missing PARENTCLASS. The name is upper-cased to match the comparison below.
    std::string parentName = UpperCase(common.ReadString(section, "PARENTCLASS", "-1"));
    const TsGeneralData* parent = nullptr;
    if (parentName == "-1") {
      parentName.clear();
    } else {
      // The first entry with the same upper-cased name wins. Entries pushed by earlier passes of
      // this loop can also be parents.
      for (const TsGeneralData& gd : manager.GeneralData)
        if (UpperCase(gd.SectionName) == parentName) {
          parent = &gd;
          break;
        }
    }
    // A parent name that matches no entry is still stored in ParentClass, but the values fall back
    // to the defaults.
    TsGeneralData gd = ReadCommonSection(common, section, parent, parentName);
    manager.GeneralData.push_back(std::move(gd));
  }
}

// ---- Stored skins without a container ----------------------------------------

namespace {

// "colour left top right bottom"; anything but five words is colour 0 without contours.
void SplitFontColor(const std::string& text, TColor& color, TColor& left, TColor& top, TColor& right,
                    TColor& bottom) {
  std::vector<std::string> words;
  // Runs of spaces are collapsed, so "1  2" gives two words.
  for (std::size_t i = 0; i < text.size();) {
    i = text.find_first_not_of(' ', i);
    if (i == std::string::npos) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  // For example, "0 -1 -1 -1" has four words, so the colour is 0 and all four contours are -1.
  if (words.size() != 5) {
    color = 0;
    left = top = right = bottom = -1;
    return;
  }
  color = StrToInt(words[0]);
  left = StrToInt(words[1]);
  top = StrToInt(words[2]);
  right = StrToInt(words[3]);
  bottom = StrToInt(words[4]);
}

}  // namespace

// The global values come from the item's properties, not from options.
void LoadStoredSkin(TsSkinManager& manager, TsStoredSkin& skin) {
  TsSkinData& sd = *manager.SkinData();
  sd.Version = skin.Version;
  sd.Author = skin.Author;
  sd.Description = skin.Description;
  sd.Shadow1Color = skin.Shadow1Color;
  sd.Shadow1Offset = skin.Shadow1Offset;
  sd.Shadow1Blur = skin.Shadow1Blur;
  sd.Shadow1Transparency = skin.Shadow1Transparency;
  sd.BorderColor = skin.BorderColor;

  std::unique_ptr<TBitmap> master;
  // An empty stored master is handed to the manager as null.
  if (!skin.MasterBitmap()->Empty()) {
    master = std::make_unique<TBitmap>();
    // The manager gets its own copy, so later changes to the stored item do not reach it.
    master->Assign(skin.MasterBitmap());
  }
  manager.AdoptMasterBitmap(std::move(master));

  for (int i = 0; i < skin.Images()->Count(); ++i) {
    TsSkinImage& item = *skin.Images()->Items(i);
    TsMaskData m = NewMask(manager, item.SectionName, item.PropertyName, true);
    // A stored image gives the mask its own bitmap. Without one, the mask keeps the stored Left,
    // Top, Right and Bottom as its rectangle.
    if (!item.Image()->Empty()) {
      auto bmp = std::make_unique<TBitmap>();
      bmp->Assign(item.Image());
      OwnBitmap(m, std::move(bmp));
    } else {
      m.R = win::RECT{item.Left, item.Top, item.Right, item.Bottom};
    }
    // An ImageCount of 0 becomes three images with MaskType 1.
    if (item.ImageCount == 0) {
      m.ImageCount = 3;
      m.MaskType = 1;
    } else {
      m.ImageCount = ClampToInt16(item.ImageCount);
      m.MaskType = ClampToInt16(item.MaskType);
    }
    m.BorderWidth = ClampToInt16(item.BorderWidth);
    // NewMask upper-cased PropertyName, so a stored "Pattern" matches as well.
    if (m.PropertyName == "PATTERN" || m.PropertyName == "HOTPATTERN") {
      m.ImgType = itisaTexture;
      // The stretch mode is kept only when the stored type was already a texture; otherwise it is
      // 0.
      m.StretchMode = item.ImgType == itisaTexture ? ClampToInt16(item.StretchMode) : 0;
    } else {
      // Any type past itisaGlyph becomes itisaBorder.
      m.ImgType = item.ImgType <= itisaGlyph ? item.ImgType : itisaBorder;
      m.StretchMode = ClampToInt16(item.StretchMode);
    }
    // Explicit widths win. Otherwise a non-zero BorderWidth is used on all four sides (BorderWidth
    // 4 gives 4, 4, 4, 4). Failing both, the default widths apply.
    if (item.WL != 0 || item.WT != 0 || item.WR != 0 || item.WB != 0) {
      m.WL = ClampToInt16(item.WL);
      m.WT = ClampToInt16(item.WT);
      m.WR = ClampToInt16(item.WR);
      m.WB = ClampToInt16(item.WB);
    } else if (item.BorderWidth != 0) {
      m.WL = m.WT = m.WR = m.WB = m.BorderWidth;
    } else {
      SetDefaultBorderWidths(m);
    }
    manager.Masks.push_back(std::move(m));
  }

  TsSkinPatterns& patterns = *skin.Patterns();
  for (int i = 0; i < patterns.Count(); ++i) {
    TsSkinPattern& item = *patterns.Items(i);
    TJPEGImage* image = item.Image();
    // An item without an image borrows the first non-empty image of any item with the same
    // PropertyName, compared case-sensitively.
    if (image->Empty()) {
      image = nullptr;
      for (int j = 0; j < patterns.Count() && image == nullptr; ++j)
        if (patterns.Items(j)->PropertyName == item.PropertyName && !patterns.Items(j)->Image()->Empty())
          image = patterns.Items(j)->Image();
    }
    // When no image is found, the item adds no pattern.
    if (image == nullptr) continue;
    auto jpeg = std::make_unique<TJPEGImage>();
    // The pattern gets its own copy of the JPEG, not the stored item's object.
    jpeg->Assign(image);
    AddPattern(manager, item.SectionName, item.PropertyName, std::move(jpeg));
  }

  for (int i = 0; i < skin.GeneralData()->Count(); ++i) {
    const TsSkinGeneral& g = *skin.GeneralData()->Items(i);
    TsGeneralData gd;
    gd.ParentClass = g.ParentClass;
    gd.SectionName = g.SectionName;
    gd.Color = g.Color;
    gd.Bevel = Bevel(g.Bevel);
    // The text holds five words. For example, "255 0 -1 -1 -1" sets colour 255, TCLeft 0 and the
    // other three contours to -1.
    SplitFontColor(g.FontColor, gd.FontColor, gd.TCLeft, gd.TCTop, gd.TCRight, gd.TCBottom);
    SplitFontColor(g.HotFontColor, gd.HotFontColor, gd.HotTCLeft, gd.HotTCTop, gd.HotTCRight, gd.HotTCBottom);
    gd.GiveOwnFont = g.GiveOwnFont;
    gd.ReservedBoolean = g.ReservedBoolean;
    gd.ShadowBlur = g.ShadowBlur;
    gd.ShadowColor = g.ShadowColor;
    gd.ShadowEnabled = g.ShadowEnabled;
    gd.ShadowOffset = g.ShadowOffset;
    gd.ShadowTransparency = Percent(g.ShadowTransparency);
    gd.Transparency = Percent(g.Transparency);
    gd.GradientPercent = Percent(g.GradientPercent);
    gd.GradientData = g.GradientData;
    // Unlike the options path, the stored gradient text is parsed without checking for a single
    // space.
    gd.GradientArray = ParseGradientData(g.GradientData);
    gd.ImagePercent = Percent(g.ImagePercent);
    gd.ShowFocus = g.ShowFocus;
    gd.FadingEnabled = g.FadingEnabled;
    gd.FadingIntervalIn = g.FadingIntervalIn;
    gd.FadingIntervalOut = g.FadingIntervalOut;
    gd.FadingIterations = g.FadingIterations;
    gd.HotColor = g.HotColor;
    gd.HotTransparency = Percent(g.HotTransparency);
    gd.HotBevel = Bevel(g.HotBevel);
    gd.HotGradientPercent = Percent(g.HotGradientPercent);
    gd.HotGradientData = g.HotGradientData;
    gd.HotGradientArray = ParseGradientData(g.HotGradientData);
    gd.HotImagePercent = Percent(g.HotImagePercent);
    gd.BorderColor1 = g.BorderColor1;
    gd.BorderColor2 = g.BorderColor2;
    manager.GeneralData.push_back(std::move(gd));
  }
}
