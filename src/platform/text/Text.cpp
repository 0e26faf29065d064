/*
 * Implements the font and text entry points over device contexts: creating font objects from a
 * LOGFONT, measuring strings, reporting metrics and the face name, and drawing single lines. Each
 * query starts with TextDC, which finds the DC and the face its selected font loaded, and sets the
 * last error when either is missing. Text arrives as UTF-8 and is decoded to characters before
 * advances are summed. Pixel metrics come from the FontFace, while the reported name and family
 * kind come from Resolution, which resolves the LOGFONT's own name again through FontResolver.
 */
#include "platform/text/Text.h"

#include <cstring>
#include <numeric>
#include <vector>

#include "platform/core/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontResolver.h"
#include "platform/text/TextPainter.h"
#include "platform/text/Utf8.h"

namespace win {

namespace {

constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for variable pitch (the platform's naming)
constexpr BYTE TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04;
constexpr BYTE FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;

// The field is zero-filled first, then receives at most LF_FACESIZE - 1 bytes, cut at a whole
// UTF-8 character, so a terminator always remains.
void CopyFaceName(char (&dst)[LF_FACESIZE], const char* src) {
  std::memset(dst, 0, LF_FACESIZE);
  if (!src) return;
  const std::string_view name(src, strnlen(src, LF_FACESIZE * 4));
  std::memcpy(dst, name.data(), Utf8PrefixLength(name, LF_FACESIZE - 1));
}

// Looks up a DC and the font it draws with; sets the last error on failure.
DeviceContext* TextDC(HDC hdc, DcFont& font) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!FontOfDC(*dc, font)) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  return dc;
}

// What the DC's font was resolved as. Faces are shared between names that
// land on the same file, so the name and kind come from the resolution of this
// font's own name, unless loading fell back to another file.
ResolvedFont Resolution(const DcFont& font) {
  const ResolvedFont& asked =
      FontResolver::Resolve(FontFace::RequestedName(font.lf), font.lf.lfWeight >= FW_SEMIBOLD, font.lf.lfItalic != 0);
  // Example: when a name's file cannot be read, ForLogFont draws with the UI face instead, so
  // asked.file differs and that face's own family is reported.
  if (asked.file == font.face->Source().file) return asked;
  ResolvedFont actual = font.face->Source();
  actual.reportedName = actual.family;
  return actual;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_unique<GdiObject>();
  object->type = OBJ_FONT;
  object->font = *lf;
  // The name goes through CopyFaceName again, so the stored copy is zero-padded and cut at a
  // character boundary, whatever the caller left after its terminator.
  CopyFaceName(object->font.lfFaceName, std::string(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE)).c_str());
  return AddGdiObject<HFONT>(std::move(object));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Flag arguments collapse to 0 or 1, and the byte-sized fields keep only their low eight bits.
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  CopyFaceName(lf.lfFaceName, face);
  return CreateFontIndirect(&lf);
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* size) {
  DcFont font;
  if (!TextDC(hdc, font)) return FALSE;
  // Validation runs after TextDC, so a bad DC reports ERROR_INVALID_HANDLE before a bad pointer
  // does. A zero count with null text measures as width 0 at the font's height.
  if (!size || count < 0 || (count > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONG width = 0;
  for (char32_t c : DecodeUtf8(std::string_view(text ? text : "", static_cast<std::size_t>(count))))
    width += font.face->Advance(c);
  size->cx = width;
  // The height is the cell (ascent plus descent), without external leading.
  size->cy = font.face->Height();
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  DcFont font;
  if (!TextDC(hdc, font)) return FALSE;
  if (!tm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const FontFace& f = *font.face;
  TEXTMETRIC m;
  m.tmHeight = f.Height();
  m.tmAscent = f.Ascent();
  m.tmDescent = f.Descent();
  m.tmInternalLeading = f.InternalLeading();
  m.tmExternalLeading = f.ExternalLeading();
  m.tmAveCharWidth = f.AveCharWidth();
  m.tmMaxCharWidth = f.MaxCharWidth();
  m.tmWeight = font.lf.lfWeight > 0 ? font.lf.lfWeight : FW_NORMAL;
  m.tmOverhang = 0;
  m.tmFirstChar = 0x1E;
  m.tmLastChar = static_cast<char>(0xFF);
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = ' ';
  m.tmItalic = font.lf.lfItalic ? 255 : 0;
  m.tmUnderlined = font.lf.lfUnderline ? 255 : 0;
  m.tmStruckOut = font.lf.lfStrikeOut ? 255 : 0;
  BYTE family = 0;
  // Names from the substitution table report their table kind; Other keeps whatever family bits
  // the caller put in the LOGFONT.
  switch (Resolution(font).genre) {
    case FontGenre::Sans: family = FF_SWISS; break;
    case FontGenre::Serif: family = FF_ROMAN; break;
    case FontGenre::Mono: family = FF_MODERN; break;
    case FontGenre::Other: family = static_cast<BYTE>(font.lf.lfPitchAndFamily & 0xF0); break;
  }
  // Example: a monospaced face gives 0x30 | 0x02 | 0x04 = 0x36, and a proportional sans gives 0x20
  // | 0x07 = 0x27.
  m.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_VECTOR | TMPF_TRUETYPE | (f.FixedPitch() ? 0 : TMPF_FIXED_PITCH));
  // The default character set of this system's code page is Cyrillic.
  m.tmCharSet = font.lf.lfCharSet == DEFAULT_CHARSET ? RUSSIAN_CHARSET : font.lf.lfCharSet;
  *tm = m;
  return TRUE;
}

int GetTextFace(HDC hdc, int count, char* face) {
  DcFont font;
  if (!TextDC(hdc, font)) return 0;
  const std::string name = Resolution(font).reportedName;
  // With a null buffer, count is not checked and the return is the byte length plus one, which
  // lets a caller size its buffer.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Truncation keeps whole UTF-8 characters within count - 1 bytes. For example, count 1 writes
  // only the terminator and returns 1.
  const std::size_t n = Utf8PrefixLength(name, static_cast<std::size_t>(count) - 1);
  std::memcpy(face, name.data(), n);
  face[n] = '\0';
  return static_cast<int>(n) + 1;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
  // A negative count is rejected here because ExtTextOut takes it unsigned and would read it as a
  // huge length.
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int* dx) {
  DcFont font;
  DeviceContext* dc = TextDC(hdc, font);
  if (!dc) return FALSE;
  if (count > 0 && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FontFace& face = *font.face;
  const std::u32string chars = DecodeUtf8(std::string_view(text ? text : "", count));
  std::vector<int> advances(chars.size());
  // dx, when given, replaces the font's advances and is indexed per decoded character, not per
  // byte, so it needs one entry for each character.
  for (std::size_t i = 0; i < chars.size(); ++i) advances[i] = dx ? dx[i] : face.Advance(chars[i]);
  const int width = std::accumulate(advances.begin(), advances.end(), 0);

  const UINT align = dc->state.textAlign;
  const POINT ref = (align & TA_UPDATECP) ? dc->state.penPos : POINT{x, y};
  int left = ref.x, top = ref.y;
  // Example: centred text 41 pixels wide moves left by 20, because of integer division.
  if ((align & TA_CENTER) == TA_CENTER)
    left -= width / 2;
  else if ((align & TA_CENTER) == TA_RIGHT)
    left -= width;
  // Baseline alignment subtracts the ascent and bottom alignment subtracts the full height;
  // otherwise y is already the cell's top.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= face.Ascent();
  else if ((align & TA_BASELINE) == TA_BOTTOM)
    top -= face.Height();

  // Clipping needs both ETO_CLIPPED and a rectangle; without either, the painter gets no clip
  // rectangle.
  TextPainter painter(*dc, font, (options & ETO_CLIPPED) && r ? r : nullptr);
  // The ETO_OPAQUE rectangle is filled first, then the text cell when the background mode is
  // OPAQUE, then the glyphs on top.
  if ((options & ETO_OPAQUE) && r) painter.FillBackground(*r);
  if (dc->state.bkMode == OPAQUE) painter.FillBackground(RECT{left, top, left + width, top + face.Height()});
  painter.Draw(TextPainter::Run{chars, advances.data(), nullptr, true}, left, top);

  // Only left and right alignment move the current position. Example: right-aligned text 30 wide
  // drawn from x 100 leaves the pen at 70.
  if (align & TA_UPDATECP) {
    if ((align & TA_CENTER) == TA_LEFT)
      dc->state.penPos.x = ref.x + width;
    else if ((align & TA_CENTER) == TA_RIGHT)
      dc->state.penPos.x = ref.x - width;
  }
  return TRUE;
}

// Yields only the chosen file path, which is empty when nothing could be resolved.
std::string ResolveFontFile(const std::string& face, bool bold, bool italic) {
  return FontResolver::Resolve(face, bold, italic).file;
}

}  // namespace win
