// The "Edit" class, single line: typing, caret, selection by mouse and keys,
// clipboard, password and read-only edits, horizontal scrolling, and the EM_
// messages. The text and selection rules live in EditModel; this file turns
// messages into model calls, notifications and paint.
//
// Keys (Shift extends the selection from its anchor, Ctrl moves by words):
//
// | key                  | action                                              |
// |----------------------|-----------------------------------------------------|
// | Left / Up            | caret one back (a selection collapses to its start) |
// | Right / Down         | caret one on (a selection collapses to its end)     |
// | Home / End           | caret to the start / end                            |
// | Backspace / Delete   | the selection, else the character before / after    |
// | Shift+Delete, Ctrl+X | cut                                                 |
// | Ctrl+Insert, Ctrl+C  | copy (not in a password edit)                       |
// | Shift+Insert, Ctrl+V | paste (the first line of the clipboard's text)      |
// | Ctrl+A               | select all                                          |
// | Ctrl+Z               | undo the last change (one level)                    |
//
// A read-only edit moves its caret and copies, and changes nothing.
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/controls/CaretInternal.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/EditModel.h"
#include "platform/controls/StandardClasses.h"
#include "platform/controls/WindowStateTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win::internal {
namespace {

// Per-window state, kept in Edits(). It is attached at WM_NCCREATE and removed at WM_NCDESTROY, so
// a reference to it must not be used once the window may have been destroyed. A null font means
// SelectFontOrDefault leaves the DC's own font selected.
struct EditData {
  EditModel model;
  HFONT font = nullptr;
  // Pixel insets of the formatting rectangle from the client's left and right edges. EM_SETMARGINS
  // raises negative values to 0.
  int leftMargin = 1, rightMargin = 1;
  // Measure subtracts this from the origin. KeepCaretVisible keeps it within [0, total width -
  // format width + 1].
  int scrollX = 0;  // pixels of the text scrolled off to the left
  // User edits and Undo set this. WM_SETTEXT clears it. EM_GETMODIFY and EM_SETMODIFY read and
  // write it directly.
  bool modified = false;
  bool focused = false;
  bool selecting = false;  // the mouse holds the capture and drags a selection
  // Used only while ES_PASSWORD is set. OnSetPasswordChar never stores zero, and DisplayText falls
  // back to '*' for zero anyway.
  char32_t passwordChar = U'*';
  // One level of undo: the text and selection before the last change.
  bool canUndo = false;
  // RememberUndo takes this snapshot before each change. Undo swaps it with the current state, so
  // a second undo restores the undone change.
  std::u32string undoText;
  std::size_t undoAnchor = 0, undoCaret = 0;
};

// A function-local static, so the table is constructed on first use whatever order static
// initialisers run in.
WindowStateTable<EditData>& Edits() {
  static WindowStateTable<EditData> table("win.Edit");
  return table;
}

bool HasStyle(HWND hwnd, DWORD bits) { return (StyleOf(hwnd) & bits) != 0; }
bool IsReadOnly(HWND hwnd) { return HasStyle(hwnd, ES_READONLY); }
bool IsPassword(HWND hwnd) { return HasStyle(hwnd, ES_PASSWORD); }
// GetKeyState sets the high bit while the key is down, which makes the SHORT negative.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// --- geometry ---------------------------------------------------------------

struct TextGeometry {
  RECT format;                 // the formatting rectangle (client coordinates)
  int lineHeight = 0;
  int lineTop = 0;             // top of the text line
  // advances[i] is the measured width of displayed character i.
  std::vector<int> advances;   // one per displayed character
  // prefix has one more entry than advances, and prefix.back() is the width of the whole text. For
  // advances {7,5}, prefix is {0,7,12}.
  std::vector<int> prefix;     // prefix[i]: x of position i from the text's start
  int origin = 0;              // client x of position 0
};

// A password edit shows one mask character per code point, so displayed positions map one to one
// onto model positions.
std::u32string DisplayText(HWND hwnd, const EditData& d) {
  if (IsPassword(hwnd)) return std::u32string(d.model.Length(), d.passwordChar ? d.passwordChar : U'*');
  return d.model.Text();
}

// Rebuilt on every call from a memory DC compatible with the screen, holding the edit's font. Each
// character is measured on its own so that caret placement, hit testing and drawing all use the
// same per-character advances.
TextGeometry Measure(HWND hwnd, const EditData& d) {
  TextGeometry g;
  RECT client;
  GetClientRect(hwnd, &client);
  // The right edge is never left of the left edge, so the width is never negative when the margins
  // exceed the client width.
  g.format = RECT{client.left + d.leftMargin, client.top, std::max(client.left + d.leftMargin, client.right - d.rightMargin),
                  client.bottom};
  HDC hdc = CreateCompatibleDC(nullptr);
  SelectFontOrDefault(hdc, d.font);
  TEXTMETRIC tm;
  // If the metrics cannot be read, a line height of 13 is assumed.
  g.lineHeight = GetTextMetrics(hdc, &tm) ? tm.tmHeight : 13;
  const std::u32string shown = DisplayText(hwnd, d);
  g.advances.reserve(shown.size());
  g.prefix.assign(1, 0);
  for (char32_t c : shown) {
    const std::string one = EncodeUtf8(std::u32string_view(&c, 1));
    SIZE sz;
    // A character whose extent cannot be measured counts as zero width.
    const int w = GetTextExtentPoint32(hdc, one.c_str(), static_cast<int>(one.size()), &sz) ? sz.cx : 0;
    g.advances.push_back(w);
    g.prefix.push_back(g.prefix.back() + w);
  }
  DeleteDC(hdc);
  // Centres the line vertically. With client height 21 and line height 13, lineTop is top + 4. A
  // line taller than the client starts at the top.
  g.lineTop = g.format.top + std::max(0, (g.format.bottom - g.format.top - g.lineHeight) / 2);

  const int width = g.format.right - g.format.left;
  const int total = g.prefix.back();
  int align = 0;
  // Alignment applies only when the whole text is narrower than the rectangle, and ES_CENTER wins
  // over ES_RIGHT. With width 100 and total 40, centre gives 30 and right gives 59.
  if (total < width) {
    if (HasStyle(hwnd, ES_CENTER)) align = (width - total) / 2;
    else if (HasStyle(hwnd, ES_RIGHT)) align = width - total - 1;
  }
  g.origin = g.format.left + align - d.scrollX;
  return g;
}

// The position whose boundary lies nearest to client x.
std::size_t PositionFromX(const TextGeometry& g, int x) {
  // Returns the first position whose character has its midpoint to the right of x. For prefix
  // {0,7,14} and advances {7,7}, rel 2 gives 0, rel 9 gives 1 and rel 10 gives 2. x left of the
  // text gives 0, and x past the text gives the length.
  const int rel = x - g.origin;
  for (std::size_t i = 0; i < g.advances.size(); ++i)
    if (rel < g.prefix[i] + g.advances[i] / 2) return i;
  return g.advances.size();
}

// Scrolls so that the caret lies inside the formatting rectangle.
void KeepCaretVisible(HWND hwnd, EditData& d) {
  // Without ES_AUTOHSCROLL or ES_MULTILINE nothing scrolls. A non-zero scrollX still goes through
  // the clamp below.
  if (!HasStyle(hwnd, ES_AUTOHSCROLL | ES_MULTILINE) && d.scrollX == 0) return;
  TextGeometry g = Measure(hwnd, d);
  const int width = std::max(1, static_cast<int>(g.format.right - g.format.left));
  const int caretX = g.prefix[d.model.Caret()];
  const int total = g.prefix.back();
  // The scroll jumps a quarter width past the caret. With width 100, total 300 and scrollX 0,
  // caret x 150 gives 150-100+1+25 = 76. Then caret x 50 gives max(0, 50-25) = 25.
  if (caretX < d.scrollX) d.scrollX = std::max(0, caretX - width / 4);
  if (caretX > d.scrollX + width - 1) d.scrollX = caretX - width + 1 + std::min(width / 4, total - caretX);
  // The upper bound stops the end of the text scrolling further left than one pixel inside the
  // right edge.
  d.scrollX = std::clamp(d.scrollX, 0, std::max(0, total - width + 1));
}

void PlaceCaret(HWND hwnd, EditData& d) {
  // A caret exists only while focused, because OnSetFocus creates it and OnKillFocus destroys it.
  if (!d.focused) return;
  const TextGeometry g = Measure(hwnd, d);
  SetCaretPos(g.origin + g.prefix[d.model.Caret()], g.lineTop);
}

// After anything that moved the caret or changed the text.
void Refresh(HWND hwnd, EditData& d) {
  // The scroll is updated first so that PlaceCaret measures with the new origin.
  KeepCaretVisible(hwnd, d);
  PlaceCaret(hwnd, d);
  // No erase is asked for, because Paint fills the whole client area itself.
  InvalidateRect(hwnd, nullptr, FALSE);
}

// --- painting -------------------------------------------------------------

void DrawRun(HDC hdc, const TextGeometry& g, const std::u32string& shown, std::size_t from, std::size_t to) {
  if (from >= to) return;
  const std::string utf8 = EncodeUtf8(std::u32string_view(shown).substr(from, to - from));
  // Passing the per-character advances makes the drawn glyphs land exactly on the prefix positions
  // that the caret and hit testing use.
  ExtTextOut(hdc, g.origin + g.prefix[from], g.lineTop, 0, nullptr, utf8.c_str(), static_cast<UINT>(utf8.size()),
             g.advances.data() + from);
}

// Fills the background with the brush the parent answers, draws the unselected runs, then the
// highlight rectangle with the selected run in highlight text. The DC state is restored before the
// caret is drawn last over the text.
void Paint(HWND hwnd, HDC hdc) {
  EditData* d = Edits().Find(hwnd);
  if (!d || !hdc) return;
  const int saved = SaveDC(hdc);
  RECT client;
  GetClientRect(hwnd, &client);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Read-only and disabled edits ask the parent with WM_CTLCOLORSTATIC, and the others ask with
  // WM_CTLCOLOREDIT.
  const HBRUSH brush = AskCtlColor(hwnd, hdc, (IsReadOnly(hwnd) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(hdc, &client, brush);
  SelectFontOrDefault(hdc, d->font);
  // Set after AskCtlColor, so the gray overrides any text colour the parent chose.
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));

  const TextGeometry g = Measure(hwnd, *d);
  const std::u32string shown = DisplayText(hwnd, *d);
  IntersectClipRect(hdc, g.format.left, g.format.top, g.format.right, g.format.bottom);
  SetBkMode(hdc, TRANSPARENT);
  // When the selection is hidden, a and b both equal the length. The first run then covers the
  // whole text and the second draws nothing.
  const bool showSelection = d->model.HasSelection() && (d->focused || HasStyle(hwnd, ES_NOHIDESEL));
  const std::size_t a = showSelection ? d->model.SelStart() : shown.size();
  const std::size_t b = showSelection ? d->model.SelEnd() : shown.size();
  DrawRun(hdc, g, shown, 0, a);
  DrawRun(hdc, g, shown, b, shown.size());
  if (showSelection) {
    RECT sel{g.origin + g.prefix[a], g.lineTop, g.origin + g.prefix[b], g.lineTop + g.lineHeight};
    FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawRun(hdc, g, shown, a, b);
  }
  RestoreDC(hdc, saved);
  DrawOwnedCaret(hwnd, hdc);
}

// --- changing the text ------------------------------------------------------

void StoreText(HWND hwnd, const EditData& d) {
  // Mirrors the model into the window text through DefWindowProc directly, so default text queries
  // see it and OnSetText is not re-entered.
  const std::string utf8 = EncodeUtf8(d.model.Text());
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
}

void RememberUndo(EditData& d) {
  d.canUndo = true;
  d.undoText = d.model.Text();
  d.undoAnchor = d.model.Anchor();
  d.undoCaret = d.model.Caret();
}

// The text changed: store it, show it and tell the parent.
void TextChanged(HWND hwnd, EditData& d) {
  // The parent gets EN_UPDATE before the repaint and EN_CHANGE after it. The parent may destroy
  // the edit while handling EN_UPDATE, so the IsWindow check keeps d from being used after its
  // removal.
  StoreText(hwnd, d);
  NotifyParent(hwnd, EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  Refresh(hwnd, d);
  NotifyParent(hwnd, EN_CHANGE);
}

// A single-line edit without ES_AUTOHSCROLL takes no more than fits.
bool WouldOverflow(HWND hwnd, const EditData& d, const std::u32string& insert) {
  // Measures a copy with the insert applied and no scroll, and reports overflow when the
  // unscrolled text is wider than the formatting rectangle.
  if (HasStyle(hwnd, ES_AUTOHSCROLL | ES_MULTILINE)) return false;
  EditData probe = d;
  probe.model.ReplaceSelection(insert);
  probe.scrollX = 0;
  const TextGeometry g = Measure(hwnd, probe);
  return g.prefix.back() > g.format.right - g.format.left;
}

// Replaces the selection as the user (or EM_REPLACESEL) does; false when
// nothing changed.
bool Insert(HWND hwnd, EditData& d, const std::u32string& s) {
  // An insert that would overflow changes nothing, takes no undo snapshot, and only tells the
  // parent EN_MAXTEXT.
  if (WouldOverflow(hwnd, d, s)) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  const std::u32string before = d.model.Text();
  RememberUndo(d);
  // whole is false when the text limit cut the insert short. The part that fit is kept, and the
  // parent hears EN_MAXTEXT before EN_UPDATE and EN_CHANGE.
  const bool whole = d.model.ReplaceSelection(s);
  const bool changed = d.model.Text() != before;
  if (changed) d.modified = true;
  if (!whole) {
    NotifyParent(hwnd, EN_MAXTEXT);
    if (!IsWindow(hwnd)) return false;
  }
  if (changed)
    TextChanged(hwnd, d);
  else
    Refresh(hwnd, d);
  return changed;
}

// forward is true for Delete, cut and WM_CLEAR, and false for Backspace. A read-only edit changes
// nothing.
void DeleteSelectionOr(HWND hwnd, EditData& d, bool forward) {
  if (IsReadOnly(hwnd)) return;
  RememberUndo(d);
  if (forward ? d.model.DeleteForward() : d.model.DeleteBack()) {
    d.modified = true;
    TextChanged(hwnd, d);
  }
}

char32_t ApplyCase(HWND hwnd, char32_t c) {
  // Uses the C library's wide case mapping, so the result follows the current C locale.
  // ES_UPPERCASE is checked before ES_LOWERCASE.
  if (HasStyle(hwnd, ES_UPPERCASE)) return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
  if (HasStyle(hwnd, ES_LOWERCASE)) return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
  return c;
}

// --- clipboard --------------------------------------------------------------

void Copy(HWND hwnd, const EditData& d) {
  // Password text never reaches the clipboard, and an empty selection leaves the clipboard
  // untouched.
  if (IsPassword(hwnd) || !d.model.HasSelection()) return;
  SetClipboardText(EncodeUtf8(d.model.SelectedText()));
}

void Cut(HWND hwnd, EditData& d) {
  if (IsPassword(hwnd) || IsReadOnly(hwnd) || !d.model.HasSelection()) return;
  Copy(hwnd, d);
  // A selection is known to exist here, so DeleteForward removes it rather than a character.
  DeleteSelectionOr(hwnd, d, true);
}

void Paste(HWND hwnd, EditData& d) {
  if (IsReadOnly(hwnd)) return;
  std::string text;
  if (!GetClipboardText(&text)) return;
  std::u32string s = DecodeUtf8(text);
  // Keeps the text before the first CR or LF. When there is none, find gives npos and substr keeps
  // the whole string, so "ab\r\ncd" becomes "ab".
  s = s.substr(0, s.find_first_of(U"\r\n"));
  // An empty paste still deletes a selection, and does nothing when there is no selection.
  if (!s.empty() || d.model.HasSelection()) Insert(hwnd, d, s);
}

void Undo(HWND hwnd, EditData& d) {
  if (!d.canUndo || IsReadOnly(hwnd)) return;
  std::u32string text = d.undoText;
  const std::size_t anchor = d.undoAnchor, caret = d.undoCaret;
  // The current state is remembered before the snapshot is restored, which makes undo a toggle.
  RememberUndo(d);
  d.model.SetText(std::move(text));
  // SetText resets the selection to 0, so the saved anchor and caret are applied after it.
  d.model.SetSelection(static_cast<long long>(anchor), static_cast<long long>(caret));
  d.modified = true;
  TextChanged(hwnd, d);
}

// --- message handlers ---------------------------------------------------------

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
  // Attaching at WM_NCCREATE gives every later message state to find. The creation name is taken
  // as UTF-8 for the initial text, and DefWindowProc then handles the rest of creation.
  EditData& d = Edits().Attach(hwnd);
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (cs && cs->lpszName) d.model.SetText(DecodeUtf8(cs->lpszName));
  return DefWindowProc(hwnd, WM_NCCREATE, 0, lParam);
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  Paint(hwnd, hdc);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT OnSetText(HWND hwnd, EditData& d, LPARAM lParam) {
  // A null text sets the edit empty. Setting text clears the modified flag, the undo snapshot and
  // the scroll, and still sends EN_UPDATE and EN_CHANGE.
  const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  d.model.SetText(DecodeUtf8(text));
  d.modified = false;
  d.canUndo = false;
  d.scrollX = 0;
  TextChanged(hwnd, d);
  return TRUE;
}

LRESULT OnKeyDown(HWND hwnd, EditData& d, WPARAM key) {
  const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  switch (static_cast<int>(key)) {
    case VK_LEFT:
    // A single line has no rows, so Up and Down act as Left and Right.
    case VK_UP:
      if (ctrl) d.model.MoveWordLeft(shift);
      else d.model.MoveLeft(shift);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (ctrl) d.model.MoveWordRight(shift);
      else d.model.MoveRight(shift);
      break;
    case VK_HOME: d.model.MoveHome(shift); break;
    case VK_END: d.model.MoveEnd(shift); break;
    case VK_DELETE:
      if (shift) Cut(hwnd, d);
      else DeleteSelectionOr(hwnd, d, true);
      // Delete and Insert return without Refresh, because the helpers they call refresh when
      // something changes.
      return 0;
    case VK_INSERT:
      if (ctrl) Copy(hwnd, d);
      else if (shift) Paste(hwnd, d);
      return 0;
    // Other keys are left to WM_CHAR and cause no refresh.
    default: return 0;
  }
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnChar(HWND hwnd, EditData& d, WPARAM code) {
  const auto c = static_cast<char32_t>(code);
  switch (c) {
    case 0x01: d.model.SelectAll(); Refresh(hwnd, d); return 0;   // Ctrl+A
    case 0x03: Copy(hwnd, d); return 0;                             // Ctrl+C
    case 0x16: Paste(hwnd, d); return 0;                            // Ctrl+V
    case 0x18: Cut(hwnd, d); return 0;                              // Ctrl+X
    case 0x1A: Undo(hwnd, d); return 0;                             // Ctrl+Z
    case 0x08: DeleteSelectionOr(hwnd, d, false); return 0;         // Backspace
    default: break;
  }
  // Control characters that no case above handled are dropped, as is DEL (0x7F).
  if (c < 0x20 || c == 0x7F) return 0;  // Tab, Enter, Esc and other controls type nothing
  if (IsReadOnly(hwnd)) {
    MessageBeep(0);
    return 0;
  }
  // Only ASCII digits pass ES_NUMBER. The beep is silent on this platform.
  if (HasStyle(hwnd, ES_NUMBER) && (c < U'0' || c > U'9')) {
    MessageBeep(0);
    return 0;
  }
  // Insert may still refuse the character when the text is too wide, or cut it when the limit is
  // reached.
  Insert(hwnd, d, std::u32string(1, ApplyCase(hwnd, c)));
  return 0;
}

LRESULT OnLButtonDown(HWND hwnd, EditData& d, UINT msg, LPARAM lParam) {
  // Focus handlers run inside SetFocus and may destroy the edit, hence the IsWindow check before d
  // is used.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return 0;
  const TextGeometry g = Measure(hwnd, d);
  const std::size_t pos = PositionFromX(g, GET_X_LPARAM(lParam));
  // A double click selects the word or run of blanks under the pointer. A single click moves the
  // caret, and Shift keeps the anchor so the selection extends.
  if (msg == WM_LBUTTONDBLCLK)
    d.model.SelectWordAt(pos);
  else
    d.model.MoveTo(pos, KeyDown(VK_SHIFT));
  // The capture keeps mouse moves outside the client coming. PositionFromX gives 0 or the length
  // there, so a drag past an edge selects to that end, and Refresh scrolls the text along.
  d.selecting = true;
  SetCapture(hwnd);
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, EditData& d, LPARAM lParam) {
  // Both the drag flag and the capture must hold. WM_CAPTURECHANGED and focus loss clear the flag.
  if (!d.selecting || GetCapture() != hwnd) return 0;
  const TextGeometry g = Measure(hwnd, d);
  d.model.MoveTo(PositionFromX(g, GET_X_LPARAM(lParam)), true);
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnLButtonUp(HWND hwnd, EditData& d) {
  d.selecting = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  return 0;
}

LRESULT OnSetFocus(HWND hwnd, EditData& d) {
  d.focused = true;
  const TextGeometry g = Measure(hwnd, d);
  // The caret is one pixel wide and one text line tall, and is created anew each time the edit
  // gains focus.
  CreateCaret(hwnd, nullptr, 1, g.lineHeight);
  PlaceCaret(hwnd, d);
  ShowCaret(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, EN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(HWND hwnd, EditData& d) {
  d.focused = false;
  d.selecting = false;
  // Another window may already own the caret by now. Destroying it then would remove that window's
  // caret.
  if (CaretOwner() == hwnd) DestroyCaret();
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, EN_KILLFOCUS);
  return 0;
}

LRESULT OnSetFont(HWND hwnd, EditData& d, WPARAM font, LPARAM redraw) {
  // A new font changes the line height, so a focused edit recreates its caret at the new height.
  d.font = MakeHandle<HFONT>(font);
  if (d.focused) {
    const TextGeometry g = Measure(hwnd, d);
    CreateCaret(hwnd, nullptr, 1, g.lineHeight);
    ShowCaret(hwnd);
  }
  KeepCaretVisible(hwnd, d);
  PlaceCaret(hwnd, d);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// Packs two positions the platform's way: -1 when either does not fit a word.
LRESULT PackSelection(std::size_t a, std::size_t b) {
  // Positions above 65535 cannot be packed. For a = 3 and b = 70000 the result is -1.
  if (a > 0xFFFF || b > 0xFFFF) return -1;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(a), static_cast<WORD>(b)));
}

LRESULT OnGetSel(const EditData& d, WPARAM wParam, LPARAM lParam) {
  const std::size_t a = d.model.SelStart(), b = d.model.SelEnd();
  // Pointers in wParam and lParam receive the full positions even when the packed result is -1.
  if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(a);
  if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(b);
  return PackSelection(a, b);
}

LRESULT OnSetSel(HWND hwnd, EditData& d, WPARAM wParam, LPARAM lParam) {
  // The values are read as signed LONGs so that -1 survives. In SetSelection, a start of -1
  // collapses the selection onto the caret, and another negative value means the text's end.
  d.model.SetSelection(static_cast<int>(static_cast<LONG>(wParam)), static_cast<int>(static_cast<LONG>(lParam)));
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnReplaceSel(HWND hwnd, EditData& d, LPARAM lParam) {
  const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  Insert(hwnd, d, DecodeUtf8(text));
  return 0;
}

LRESULT OnSetMargins(HWND hwnd, EditData& d, WPARAM which, LPARAM margins) {
  // Each half is read as a signed 16-bit value, and negative margins become 0 when stored below.
  int left = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(margins)));
  int right = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(margins)));
  if (which == EC_USEFONTINFO) {
    // Room for the overhang of italic and accented glyphs: a third of an
    // average character.
    HDC hdc = CreateCompatibleDC(nullptr);
    SelectFontOrDefault(hdc, d.font);
    TEXTMETRIC tm;
    // With an average character width of 7 the margin is 2. A width of 0 to 5, or unreadable
    // metrics, gives 1.
    const int m = GetTextMetrics(hdc, &tm) ? std::max<int>(1, tm.tmAveCharWidth / 3) : 1;
    DeleteDC(hdc);
    left = right = m;
    which = EC_LEFTMARGIN | EC_RIGHTMARGIN;
  }
  if (which & EC_LEFTMARGIN) d.leftMargin = std::max(0, left);
  if (which & EC_RIGHTMARGIN) d.rightMargin = std::max(0, right);
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnGetRect(HWND hwnd, const EditData& d, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  const TextGeometry g = Measure(hwnd, d);
  *r = g.format;
  r->top = g.lineTop;
  // The formatting rectangle narrowed to the text line. The bottom never passes the rectangle's
  // own bottom.
  r->bottom = std::min<LONG>(g.format.bottom, g.lineTop + g.lineHeight);
  return 0;
}

LRESULT OnSetPasswordChar(HWND hwnd, EditData& d, WPARAM ch) {
  // A zero character keeps the previous mask and clears ES_PASSWORD. A non-zero one stores the
  // mask and sets it.
  if (ch) d.passwordChar = static_cast<char32_t>(ch);
  SetStyleBitsSilently(hwnd, ES_PASSWORD, ch != 0);
  Refresh(hwnd, d);
  return 0;
}

LRESULT OnCharFromPos(HWND hwnd, const EditData& d, LPARAM lParam) {
  const TextGeometry g = Measure(hwnd, d);
  const std::size_t pos = PositionFromX(g, GET_X_LPARAM(lParam));
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<std::size_t>(pos, 0xFFFF)), 0));
}

LRESULT OnPosFromChar(HWND hwnd, const EditData& d, WPARAM index) {
  // index equal to the length is accepted, meaning the position after the last character. Both
  // coordinates are truncated to a WORD.
  if (index > d.model.Length()) return -1;
  const TextGeometry g = Measure(hwnd, d);
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(g.origin + g.prefix[index]), static_cast<WORD>(g.lineTop)));
}

LRESULT OnGetLine(const EditData& d, WPARAM line, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char*>(lParam);
  if (line != 0 || !buffer) return 0;
  // The first WORD of the buffer holds its size in bytes; the line is not terminated.
  const std::size_t size = *reinterpret_cast<WORD*>(buffer);
  const std::string utf8 = EncodeUtf8(d.model.Text());
  const std::size_t n = Utf8PrefixLength(utf8, size);
  std::copy_n(utf8.data(), n, buffer);
  return static_cast<LRESULT>(n);
}

LRESULT Dispatch(HWND hwnd, EditData& d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      // A DC in wParam asks for a paint into it (printing, skins), outside any paint cycle.
      if (wParam) {
        Paint(hwnd, MakeHandle<HDC>(wParam));
        return 0;
      }
      return OnPaint(hwnd);
    case WM_PRINTCLIENT: Paint(hwnd, MakeHandle<HDC>(wParam)); return 0;
    // Claims the background as erased, because Paint fills it with the parent's brush.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Refresh(hwnd, d); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return OnSetText(hwnd, d, lParam);
    case WM_SETFONT: return OnSetFont(hwnd, d, wParam, lParam);
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(d.font));
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // DLGC_WANTALLKEYS is added only for ES_MULTILINE.
      if (HasStyle(hwnd, ES_MULTILINE)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS: return OnSetFocus(hwnd, d);
    case WM_KILLFOCUS: return OnKillFocus(hwnd, d);
    case WM_KEYDOWN: return OnKeyDown(hwnd, d, wParam);
    case WM_CHAR: return OnChar(hwnd, d, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, d, msg, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, d, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, d);
    case WM_CAPTURECHANGED: d.selecting = false; return 0;
    case WM_CUT: Cut(hwnd, d); return 0;
    case WM_COPY: Copy(hwnd, d); return 0;
    case WM_PASTE: Paste(hwnd, d); return 0;
    case WM_CLEAR: DeleteSelectionOr(hwnd, d, true); return 0;
    case WM_UNDO:
    // Answers TRUE whether or not anything was undone.
    case EM_UNDO: Undo(hwnd, d); return TRUE;
    case EM_CANUNDO: return d.canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: d.canUndo = false; return 0;
    case EM_GETSEL: return OnGetSel(d, wParam, lParam);
    case EM_SETSEL: return OnSetSel(hwnd, d, wParam, lParam);
    case EM_REPLACESEL: return OnReplaceSel(hwnd, d, lParam);
    // Existing text is not cut to a smaller limit. ReplaceSelection then has no room, and later
    // inserts are refused.
    case EM_LIMITTEXT: d.model.SetLimit(static_cast<std::size_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(d.model.Limit());
    case EM_GETMODIFY: return d.modified ? TRUE : FALSE;
    case EM_SETMODIFY: d.modified = wParam != 0; return 0;
    case EM_SETMARGINS: return OnSetMargins(hwnd, d, wParam, lParam);
    case EM_GETMARGINS: return static_cast<LRESULT>(
        MAKELONG(static_cast<WORD>(d.leftMargin), static_cast<WORD>(d.rightMargin)));
    case EM_GETRECT: return OnGetRect(hwnd, d, lParam);
    case EM_SETPASSWORDCHAR: return OnSetPasswordChar(hwnd, d, wParam);
    case EM_GETPASSWORDCHAR: return IsPassword(hwnd) ? static_cast<LRESULT>(d.passwordChar) : 0;
    case EM_SETREADONLY:
      SetStyleBitsSilently(hwnd, ES_READONLY, wParam != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SCROLLCARET: Refresh(hwnd, d); return TRUE;
    case EM_CHARFROMPOS: return OnCharFromPos(hwnd, d, lParam);
    case EM_POSFROMCHAR: return OnPosFromChar(hwnd, d, wParam);
    case EM_GETLINECOUNT: return 1;
    case EM_LINEINDEX: return (wParam == 0 || static_cast<LONG>(wParam) == -1) ? 0 : -1;
    // wParam is ignored, and the result counts code points.
    case EM_LINELENGTH: return static_cast<LRESULT>(d.model.Length());
    case EM_GETLINE: return OnGetLine(d, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Creation and destruction bracket the state's lifetime. The state is removed before default
// destruction runs, and any message arriving without state goes to DefWindowProc.
LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, lParam);
  if (msg == WM_NCDESTROY) {
    Edits().Detach(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  EditData* d = Edits().Find(hwnd);
  if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
  return Dispatch(hwnd, *d, msg, wParam, lParam);
}

}  // namespace win::internal
