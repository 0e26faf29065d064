/*
 * Writes a loaded TsSkinManager's tables as indented JSON text by hand. TJsonObject collects one
 * object's fields. Nested objects and arrays are rendered to strings first and inserted verbatim
 * with Raw, so each nested object is built with the indent of the place it lands in. DumpSkinJson
 * writes the skin-level values and the general, mask and pattern tables. LookupJson reports the
 * four index lookups for one section and property.
 */
#include "SkinDump.h"

#include <cstdio>

#include "framework/core/SysUtils.h"
#include "skin/TsSkinManager.h"

namespace {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  // Bytes are taken as unsigned so that bytes of 0x80 and above are not negative; they pass
  // through unchanged, which leaves UTF-8 text intact.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// One JSON object written field by field.
class TJsonObject {
 public:
  // FIndent is the column of this object's closing brace, and its fields sit two spaces further
  // in.
  explicit TJsonObject(int indent) : FIndent(indent) {}
  TJsonObject& Raw(const char* name, const std::string& value) {
    // Fields are joined by ",\n", so the last one carries no trailing comma; value is inserted
    // exactly as given.
    FText += (FText.empty() ? "" : ",\n") + std::string(FIndent + 2, ' ') + Quote(name) + ": " + value;
    return *this;
  }
  TJsonObject& Str(const char* name, const std::string& value) { return Raw(name, Quote(value)); }
  TJsonObject& Int(const char* name, long long value) { return Raw(name, std::to_string(value)); }
  TJsonObject& Bool(const char* name, bool value) { return Raw(name, value ? "true" : "false"); }
  TJsonObject& Num(const char* name, double value) { return Raw(name, FloatToStr(value)); }
  std::string Text() const { return "{\n" + FText + "\n" + std::string(FIndent, ' ') + "}"; }

 private:
  int FIndent;
  std::string FText;
};

// The whole array stays on one line, and no stops gives [].
std::string Gradient(const TsGradArray& stops) {
  std::string out = "[";
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const TsGradPoint& p = stops[i];
    out += (i ? ", " : "") + std::string("{\"Color1\": ") + std::to_string(p.Color1) +
           ", \"Color2\": " + std::to_string(p.Color2) + ", \"Percent\": " + std::to_string(p.Percent) +
           ", \"Mode\": " + std::to_string(p.Mode) + "}";
  }
  return out + "]";
}

template <class T, class F> std::string Array(const std::vector<T>& items, F&& one) {
  std::string out = "[";
  // Elements start on their own lines at four spaces and the closing bracket sits at two, matching
  // a field of the root object; entries built with TJsonObject(4) therefore line up. No items
  // gives [].
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n    " : "\n    ") + one(items[i]);
  return out + (items.empty() ? "]" : "\n  ]");
}

std::string GeneralEntry(const TsGeneralData& g) {
  TJsonObject o(4);
  o.Str("ParentClass", g.ParentClass).Str("SectionName", g.SectionName).Int("Color", g.Color);
  o.Int("Bevel", g.Bevel).Int("FontColor", g.FontColor).Int("TCLeft", g.TCLeft).Int("TCTop", g.TCTop);
  o.Int("TCRight", g.TCRight).Int("TCBottom", g.TCBottom).Int("HotFontColor", g.HotFontColor);
  o.Int("HotTCLeft", g.HotTCLeft).Int("HotTCTop", g.HotTCTop).Int("HotTCRight", g.HotTCRight);
  o.Int("HotTCBottom", g.HotTCBottom).Bool("GiveOwnFont", g.GiveOwnFont).Bool("ReservedBoolean", g.ReservedBoolean);
  o.Int("ShadowBlur", g.ShadowBlur).Int("ShadowColor", g.ShadowColor).Bool("ShadowEnabled", g.ShadowEnabled);
  o.Int("ShadowOffset", g.ShadowOffset).Int("ShadowTransparency", g.ShadowTransparency);
  o.Int("Transparency", g.Transparency).Int("GradientPercent", g.GradientPercent);
  o.Str("GradientData", g.GradientData).Raw("GradientArray", Gradient(g.GradientArray));
  o.Int("ImagePercent", g.ImagePercent).Bool("ShowFocus", g.ShowFocus).Bool("FadingEnabled", g.FadingEnabled);
  o.Int("FadingIntervalIn", g.FadingIntervalIn).Int("FadingIntervalOut", g.FadingIntervalOut);
  o.Int("FadingIterations", g.FadingIterations).Int("HotColor", g.HotColor);
  o.Int("HotTransparency", g.HotTransparency).Int("HotBevel", g.HotBevel);
  o.Int("HotGradientPercent", g.HotGradientPercent).Str("HotGradientData", g.HotGradientData);
  o.Raw("HotGradientArray", Gradient(g.HotGradientArray)).Int("HotImagePercent", g.HotImagePercent);
  o.Int("BorderColor1", g.BorderColor1).Int("BorderColor2", g.BorderColor2);
  return o.Text();
}

std::string MaskEntry(const TsMaskData& m) {
  TJsonObject o(4);
  // A mask without a bitmap is written as JSON null rather than as an object.
  o.Raw("Bmp", m.Bmp ? "{\"Width\": " + std::to_string(m.Bmp->Width()) +
                           ", \"Height\": " + std::to_string(m.Bmp->Height()) + "}"
                     : std::string("null"));
  o.Str("SectionName", m.SectionName).Str("PropertyName", m.PropertyName);
  o.Raw("R", "[" + std::to_string(m.R.left) + ", " + std::to_string(m.R.top) + ", " + std::to_string(m.R.right) +
                 ", " + std::to_string(m.R.bottom) + "]");
  o.Int("ImageCount", m.ImageCount).Int("MaskType", m.MaskType).Int("BorderWidth", m.BorderWidth);
  // ImgType is written by its enumerator name, not its number.
  o.Int("StretchMode", m.StretchMode).Str("ImgType", TEnumTraits<TvlImgType>::Info().NameOf(m.ImgType));
  o.Int("WL", m.WL).Int("WT", m.WT).Int("WR", m.WR).Int("WB", m.WB);
  return o.Text();
}

std::string PatternEntry(const TsPatternData& p) {
  TJsonObject o(4);
  o.Str("SectionName", p.SectionName).Str("PropertyName", p.PropertyName);
  // A pattern without an image reports 0 by 0.
  o.Int("Width", p.Img ? p.Img->Width() : 0).Int("Height", p.Img ? p.Img->Height() : 0);
  return o.Text();
}

}  // namespace

std::string DumpSkinJson(TsSkinManager& m) {
  const TsSkinData& sd = *m.SkinData();
  // The indent is 2 because this object becomes the value of a root field, so its fields land at
  // four spaces.
  TJsonObject skin(2);
  skin.Str("SkinName", m.SkinName()).Str("SkinInfo", m.SkinInfo()).Bool("IsPacked", m.IsPacked);
  skin.Int("HueOffset", m.HueOffset()).Int("Saturation", m.Saturation());
  skin.Bool("Active", sd.Active).Str("SkinPath", sd.SkinPath).Num("Version", sd.Version);
  skin.Str("Author", sd.Author).Str("Description", sd.Description).Int("Shadow1Color", sd.Shadow1Color);
  skin.Int("Shadow1Offset", sd.Shadow1Offset).Int("Shadow1Blur", sd.Shadow1Blur);
  skin.Int("Shadow1Transparency", sd.Shadow1Transparency).Int("BorderColor", sd.BorderColor);
  skin.Int("BISpacing", sd.BISpacing).Int("BIVAlign", sd.BIVAlign);
  skin.Raw("MasterBitmap", "{\"Width\": " + std::to_string(m.MasterBitmap()->Width()) +
                               ", \"Height\": " + std::to_string(m.MasterBitmap()->Height()) + "}");
  // The root object has exactly four fields: SkinData, GeneralData, Masks and Patterns.
  TJsonObject root(0);
  root.Raw("SkinData", skin.Text());
  root.Raw("GeneralData", Array(m.GeneralData, GeneralEntry));
  root.Raw("Masks", Array(m.Masks, MaskEntry));
  root.Raw("Patterns", Array(m.Patterns, PatternEntry));
  return root.Text() + "\n";
}

std::string LookupJson(TsSkinManager& m, const std::string& section, const std::string& property) {
  // The skin index found for the section is printed and passed to the other three lookups, so all
  // three results depend on it.
  const int skinIndex = m.GetSkinIndex(section);
  TJsonObject o(0);
  o.Str("Section", section).Str("Property", property).Int("GetSkinIndex", skinIndex);
  o.Int("GetMaskIndex", m.GetMaskIndex(skinIndex, section, property));
  o.Int("GetTextureIndex", m.GetTextureIndex(skinIndex, section, property));
  o.Int("GetPatternIndex", m.GetPatternIndex(skinIndex, section, property));
  return o.Text() + "\n";
}
