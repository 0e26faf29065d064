#include <algorithm>
#include <cstring>

#include "platform/core/LastError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/text/Text.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextPainter.h"
#include "platform/text/Utf8.h"

namespace win {

// DT_RTLREADING changes nothing here: the platform reorders only for Hebrew
// and Arabic fonts, and every face this system draws with reads left to right.
// DT_MODIFYSTRING is ignored: the caller's text is never written.
int DrawText(HDC hdc, const char* text, int count, RECT* r, UINT format) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!r || count < -1 || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DcFont font;
  if (!FontOfDC(*dc, font)) {
    SetLastError(ERROR_NOT_FOUND);
    return 0;
  }
  FontFace& face = *font.face;
  const std::size_t bytes = count == -1 ? std::strlen(text) : static_cast<std::size_t>(count);
  const int lineHeight = face.Height() + ((format & DT_EXTERNALLEADING) ? face.ExternalLeading() : 0);

  if (bytes == 0) {
    // Nothing to draw; a single line still has the height of one.
    if (format & DT_CALCRECT) {
      r->right = r->left;
      r->bottom = r->top + ((format & DT_SINGLELINE) ? lineHeight : 0);
    }
    return 0;
  }

  // DT_TABSTOP borrows the second byte of the format for the tab length in
  // characters; the flags that live there do not apply then.
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> 8) & 0xFF);
    if (tabChars == 0) tabChars = 8;
    format &= ~0xFF00u;
  }

  const std::u32string chars = DecodeUtf8(std::string_view(text, bytes));
  const std::vector<LayoutLine> lines =
      TextLayout::Build(chars, format, r->right - r->left, tabChars * face.AveCharWidth(),
                        [&face](char32_t c) { return face.Advance(c); });
  int textWidth = 0;
  for (const LayoutLine& line : lines) textWidth = std::max(textWidth, line.width);
  const int textHeight = static_cast<int>(lines.size()) * lineHeight;

  if (format & DT_CALCRECT) {
    r->right = r->left + textWidth;
    r->bottom = r->top + textHeight;
    return textHeight;
  }

  int y = r->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = r->top + (r->bottom - r->top - textHeight) / 2;
    else if (format & DT_BOTTOM)
      y = r->bottom - textHeight;
  }
  const int firstTop = y;
  const bool glyphs = !(format & DT_PREFIXONLY);
  TextPainter painter(*dc, font, (format & DT_NOCLIP) ? nullptr : r);
  for (const LayoutLine& line : lines) {
    int x = r->left;
    if (format & DT_CENTER)
      x = r->left + (r->right - r->left - line.width) / 2;
    else if (format & DT_RIGHT)
      x = r->right - line.width;
    if (glyphs && dc->state.bkMode == OPAQUE) painter.FillBackground(RECT{x, y, x + line.width, y + lineHeight});
    painter.Draw(TextPainter::Run{line.chars, line.advances.data(), line.underlined.data(), glyphs}, x, y);
    y += lineHeight;
  }
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return firstTop - r->top + textHeight;
  return textHeight;
}

}  // namespace win
