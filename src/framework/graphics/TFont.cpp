/*
 * TFont keeps a font description (name, height, style, charset, pitch, colour) and builds the
 * platform font from it only on request. Handle() creates the font from LogFont() when none is
 * held. Every setter that alters the description goes through HandleChanged, which forgets the
 * handle, notifies the owner and only then deletes the old object; a colour change only notifies.
 * Size is not stored but derived from Height through PixelsPerInch, and charset names are
 * registered so layouts can write them.
 */
#include "framework/graphics/TFont.h"

#include <algorithm>
#include <cstring>

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"

UG_IMPLEMENT_CLASS(TFont)
void TFont::Publish(TClassBuilder<TFont>& c) {
  // Size is marked not stored because it is computed from Height, so a layout carries the height
  // alone.
  c.Property("Charset", &TFont::Charset, &TFont::SetCharset).Idents(kFontCharsetIdents);
  c.Property("Color", &TFont::Color, &TFont::SetColor).Idents(kColorIdents);
  c.Property("Height", &TFont::Height, &TFont::SetHeight);
  c.Property("Name", &TFont::Name, &TFont::SetName);
  c.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  c.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  c.Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles());
}

namespace {

struct CharsetName {
  std::int32_t value;
  const char* name;
};

// Searched linearly, in order, by both lookups below.
constexpr CharsetName kCharsets[] = {
    {0, "ANSI_CHARSET"},          {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},          {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},       {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},       {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},      {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},     {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// Both lookups use a comma expression to assign the out value and then return true. A value or
// name not in the table leaves the out value untouched.
bool CharsetToIdent(std::int32_t value, std::string& ident) {
  for (const CharsetName& c : kCharsets)
    if (c.value == value) return ident = c.name, true;
  return false;
}

bool IdentToCharset(const std::string& ident, std::int32_t& value) {
  for (const CharsetName& c : kCharsets)
    if (SameText(ident, c.name)) return value = c.value, true;
  return false;
}

[[maybe_unused]] const bool kCharsetIdentsRegistered = [] {
  RegisterIntegerConsts(kFontCharsetIdents, IdentToCharset, CharsetToIdent);
  return true;
}();

// The platform's MulDiv: rounds half away from zero.
int MulDiv(int number, int numerator, int denominator) {
  // The product is widened to 64 bits so that, for example, a large height times 72 cannot
  // overflow int.
  const long long p = static_cast<long long>(number) * numerator;
  const long long half = denominator / 2;
  // Integer division truncates, so adding or subtracting half first rounds. For Size with Height
  // -11 at 96: p = -792, (-792-48)/96 = -8, giving Size 8. For SetSize(8): (768+36)/72 = 11,
  // giving Height -11. PixelsPerInch is kept positive by its setter.
  return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

// Copies a UTF-8 face name into the fixed field without cutting a character.
void CopyFaceName(const std::string& name, char (&out)[win::LF_FACESIZE]) {
  // At most LF_FACESIZE-1 bytes are copied, leaving room for the terminator.
  std::size_t n = std::min<std::size_t>(name.size(), win::LF_FACESIZE - 1);
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
}

}  // namespace

TFont::TFont() : FName("MS Sans Serif"), FHeight(-11), FColor(clWindowText), FCharset(win::DEFAULT_CHARSET) {}

TFont::~TFont() {
  // Only a handle this font created is deleted; SetHandle reads a foreign font but never stores
  // it.
  if (FHandle) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(FHandle));
}

void TFont::HandleChanged() {
  // The order matters. The handle is cleared before Changed so that a listener asking for Handle()
  // gets a new font, and the old font is deleted only after listeners have taken it out of their
  // DC.
  win::HFONT old = FHandle;
  FHandle = nullptr;
  Changed();
  if (old) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(old));
}

void TFont::Assign(TPersistent* source) {
  if (auto* font = dynamic_cast<TFont*>(source)) {
    // Assigning a font to itself returns early, so no needless rebuild or notice happens.
    if (font == this) return;
    FName = font->FName;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    FColor = font->FColor;
    FPixelsPerInch = font->FPixelsPerInch;
    HandleChanged();
    return;
  }
  TGraphicsObject::Assign(source);
}

win::LOGFONT TFont::LogFont() const {
  win::LOGFONT lf;
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
  lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = FCharset;
  lf.lfQuality = win::DEFAULT_QUALITY;
  // Pitch is encoded in the low two bits: fixed 1, variable 2, default 0. SetHandle decodes the
  // same mapping.
  lf.lfPitchAndFamily = FPitch == fpFixed ? 1 : FPitch == fpVariable ? 2 : 0;
  CopyFaceName(FName, lf.lfFaceName);
  return lf;
}

win::HFONT TFont::Handle() {
  if (!FHandle) {
    const win::LOGFONT lf = LogFont();
    FHandle = win::CreateFontIndirect(&lf);
  }
  return FHandle;
}

void TFont::SetHandle(win::HFONT font) {
  win::LOGFONT lf;
  // A handle that does not yield a full LOGFONT (for example, one that is not a font) is ignored,
  // and the description stays as it was.
  if (win::GetObject(reinterpret_cast<win::HGDIOBJ>(font), sizeof lf, &lf) != static_cast<int>(sizeof lf)) return;
  FName = lf.lfFaceName;
  FHeight = lf.lfHeight;
  FStyle = TFontStyles();
  // Any weight from semibold up reads as bold, so a weight-600 font becomes FW_BOLD when LogFont
  // rebuilds it.
  if (lf.lfWeight >= win::FW_SEMIBOLD) FStyle.Include(fsBold);
  if (lf.lfItalic) FStyle.Include(fsItalic);
  if (lf.lfUnderline) FStyle.Include(fsUnderline);
  if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = lf.lfCharSet;
  const int pitch = lf.lfPitchAndFamily & 3;
  FPitch = pitch == 1 ? fpFixed : pitch == 2 ? fpVariable : fpDefault;
  HandleChanged();
}

void TFont::SetName(const std::string& value) {
  // An empty name is ignored, so the font always keeps a face name.
  if (value.empty() || value == FName) return;
  FName = value;
  HandleChanged();
}

void TFont::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  HandleChanged();
}

// Size is in points, computed from the stored Height and the current PixelsPerInch.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int value) { SetHeight(-MulDiv(value, FPixelsPerInch, 72)); }

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();  // the colour is not part of the platform font
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  HandleChanged();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == FCharset) return;
  FCharset = value;
  HandleChanged();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == FPitch) return;
  FPitch = value;
  HandleChanged();
}
