// Helpers shared by the list controls.
#include "platform/controls/CommonControlsInternal.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/WindowScrollBars.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

namespace win::controls {

// The cast keeps the low 32 bits of the stored value.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// NotifyCommand cuts this id to a WORD, while NotifyParent passes it whole in idFrom.
int ControlId(HWND hwnd) { return static_cast<int>(GetWindowLongPtr(hwnd, GWL_ID)); }

namespace {
// Both notifiers send to this window, so changing it redirects every notification.
HWND NotifyTarget(HWND hwnd) { return GetParent(hwnd); }
}  // namespace

void NotifyCommand(HWND hwnd, UINT code) {
  HWND parent = NotifyTarget(hwnd);
  // Without a parent nothing is sent.
  if (!parent) return;
  // The id and code are each cut to 16 bits, so an id of 0x12345 arrives as 0x2345.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ControlId(hwnd)), static_cast<WORD>(code)),
              static_cast<LPARAM>(HandleValue(hwnd)));
}

// Fills hwndFrom, idFrom and code before sending, so callers set only their record's own fields. A
// null header or a missing parent returns 0 without sending.
LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* header) {
  HWND parent = NotifyTarget(hwnd);
  if (!parent || !header) return 0;
  header->hwndFrom = hwnd;
  header->idFrom = static_cast<UINT_PTR>(ControlId(hwnd));
  header->code = code;
  return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT NotifyParent(HWND hwnd, UINT code) {
  NMHDR header;
  return NotifyParent(hwnd, code, &header);
}

// A non-null handle is used only when GetObjectType reports a font; a stale handle falls back to
// DEFAULT_GUI_FONT.
HFONT ControlFont(HFONT set) {
  if (set && GetObjectType(set) == OBJ_FONT) return set;
  return MakeHandle<HFONT>(HandleValue(GetStockObject(DEFAULT_GUI_FONT)));
}

// Measures on a throwaway memory DC and puts the old font back before deleting it. A non-positive
// height becomes 13.
int FontHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int TextWidth(HFONT font, std::string_view text) {
  // Empty text returns 0 without making a DC.
  if (text.empty()) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  SIZE size;
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

HBRUSH ControlColorBrush(HWND hwnd, HDC hdc, UINT ctlColorMessage) {
  HWND parent = GetParent(hwnd);
  LRESULT answer = 0;
  if (parent)
    answer = SendMessage(parent, ctlColorMessage, HandleValue(hdc), static_cast<LPARAM>(HandleValue(hwnd)));
  else
    answer = DefWindowProc(hwnd, ctlColorMessage, HandleValue(hdc), static_cast<LPARAM>(HandleValue(hwnd)));
  // The answer is the brush handle itself; a parent that leaves the message unhandled returns 0.
  auto brush = MakeHandle<HBRUSH>(static_cast<std::uintptr_t>(answer));
  if (!brush) {
    // A zero answer falls back to DefWindowProc on the control for the default brush.
    answer = DefWindowProc(hwnd, ctlColorMessage, HandleValue(hdc), static_cast<LPARAM>(HandleValue(hwnd)));
    brush = MakeHandle<HBRUSH>(static_cast<std::uintptr_t>(answer));
  }
  return brush;
}

namespace {

// Lowercases code points. ASCII A..Z and Cyrillic А..Я (U+0410..U+042F) move up 32, and
// U+0400..U+040F move up 80 (Ё U+0401 becomes U+0451); others stay as they are.
char32_t FoldChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 80;  // Ѐ..Џ (Ё among them)
  return c;
}

}  // namespace

std::u32string FoldCase(std::string_view text) {
  // Folding code points rather than bytes, so a two-byte Cyrillic letter compares as one
  // character.
  std::u32string out = DecodeUtf8(text);
  for (char32_t& c : out) c = FoldChar(c);
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  const std::u32string t = FoldCase(text), p = FoldCase(prefix);
  // An empty prefix matches any text.
  return t.size() >= p.size() && t.compare(0, p.size(), p) == 0;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const int c = FoldCase(a).compare(FoldCase(b));
  // The result is clamped to -1, 0 or 1, whatever magnitude compare() returns.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CopyTextOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // At most size - 1 bytes are copied, leaving room for the NUL.
  const std::size_t n = Utf8PrefixLength(text, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void DottedHLine(HDC hdc, int x1, int x2, int y, COLORREF color) {
  // The start shifts to the next x where x + y is even, so every dot lies on one checkerboard.
  // With x1 = 3 and y = 4, drawing starts at x = 4, and DottedVLine's dots meet this line in step.
  for (int x = x1 + ((x1 + y) & 1); x < x2; x += 2) SetPixel(hdc, x, y, color);
}

void DottedVLine(HDC hdc, int x, int y1, int y2, COLORREF color) {
  for (int y = y1 + ((x + y1) & 1); y < y2; y += 2) SetPixel(hdc, x, y, color);
}

bool TrackOwnScrollBar(HWND hwnd, UINT msg, WPARAM hit, LPARAM screenPoint) {
  // Only non-client presses are taken; everything else returns false for the caller to pass on.
  if (msg != WM_NCLBUTTONDOWN && msg != WM_NCLBUTTONDBLCLK) return false;
  const auto code = static_cast<LRESULT>(hit);
  if (code != HTVSCROLL && code != HTHSCROLL) return false;
  // HTVSCROLL tracks SB_VERT and HTHSCROLL tracks SB_HORZ, using the screen point from LPARAM.
  internal::TrackWindowScrollBar(hwnd, code == HTVSCROLL ? SB_VERT : SB_HORZ,
                                 POINT{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)});
  return true;
}

void DrawShellIcon(HDC hdc, int index, int x, int y) {
  ImageList_Draw(ShellSmallImageList(), index, hdc, x, y, ILD_TRANSPARENT);
}

}  // namespace win::controls
