/*
 * Wraps the platform edit control. Its modified flag, selection and limit are read from and
 * written to the window while one exists, and kept in fields otherwise. CreateWnd pushes the
 * fields into a new window and DestroyWnd pulls them back, so a RecreateWnd keeps them. Selection
 * positions count code points; the helpers turn them into byte offsets in the UTF-8 text. Change
 * is raised from EN_CHANGE when there is a window, and from CM_TEXTCHANGED when there is none.
 */
#include "framework/controls/TCustomEdit.h"

#include <algorithm>

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TCustomEdit)
void TCustomEdit::Publish(TClassBuilder<TCustomEdit>& c) {
  c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  c.Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
  c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
  c.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
  c.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
  c.Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default('\0');
  c.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  c.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
  c.Property("OnChange", &TCustomEdit::OnChange);
  // Matches the SetTabStop(true) in the constructor, so the default tab stop is not written out.
  c.Redeclare("TabStop").Default(true);
}

UG_IMPLEMENT_CLASS(TEdit)
void TEdit::Publish(TClassBuilder<TEdit>&) {}

namespace {
// Code point index <-> byte offset in a UTF-8 text.
std::size_t ByteOffset(const std::string& text, int chars) {
  // Stops at the end of the text, so a count past the end gives text.size(); for "aéb" (é is two
  // bytes) 2 code points give offset 3.
  std::size_t i = 0;
  for (int n = 0; n < chars && i < text.size(); ++n) NextCodePoint(text, i);
  return i;
}
int CharCount(const std::string& text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) NextCodePoint(text, i);
  return n;
}
}  // namespace

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // Calls the base directly, since the style list above already includes csFixedHeight, which is
  // what the override would add.
  TWinControl::SetAutoSize(true);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  // The edit class must be registered before CreateSubClass looks up WC_EDIT.
  win::RegisterStandardControls();
  TWinControl::CreateParams(params);
  CreateSubClass(params, win::WC_EDIT);
  params.Style |= win::ES_AUTOHSCROLL | win::ES_LEFT;
  if (!FHideSelection) params.Style |= win::ES_NOHIDESEL;
  if (FReadOnly) params.Style |= win::ES_READONLY;
  if (FPasswordChar != '\0') params.Style |= win::ES_PASSWORD;
  if (FBorderStyle == bsSingle) {
    if (Ctl3D())
      params.ExStyle |= win::WS_EX_CLIENTEDGE;
    else
      params.Style |= win::WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  // Suppresses Change while the window is being created, where EN_CHANGE may arrive; the flag is
  // cleared again even if creation throws.
  FCreating = true;
  try {
    TWinControl::CreateWnd();
  } catch (...) {
    FCreating = false;
    throw;
  }
  FCreating = false;
  win::HWND h = WindowHandle();
  // Pushes the values kept while there was no window into the new one.
  win::SendMessage(h, win::EM_LIMITTEXT, static_cast<win::WPARAM>(FMaxLength), 0);
  win::SendMessage(h, win::EM_SETMODIFY, FModified ? 1 : 0, 0);
  if (FPasswordChar != '\0')
    win::SendMessage(h, win::EM_SETPASSWORDCHAR, static_cast<unsigned char>(FPasswordChar), 0);
  win::SendMessage(h, win::EM_SETSEL, static_cast<win::WPARAM>(FSelStart), FSelStart + FSelLength);
}

void TCustomEdit::DestroyWnd() {
  // Saves the window's state only when the window will be recreated, not when the control itself
  // is being destroyed.
  if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
    FModified = Modified();
    FSelStart = SelStart();
    FSelLength = SelLength();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  // Any style other than bsNone counts as bsSingle.
  if (value != bsNone) value = bsSingle;
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  // The border is a creation style, so the window is rebuilt; the height follows because
  // AdjustSize acts only for a single border.
  RecreateWnd();
  AdjustSize();
}

void TCustomEdit::SetMaxLength(int value) {
  // A negative limit is stored and sent as 0.
  FMaxLength = std::max(value, 0);
  if (HandleAllocated()) win::SendMessage(WindowHandle(), win::EM_LIMITTEXT, static_cast<win::WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetReadOnly(bool value) {
  if (FReadOnly == value) return;
  FReadOnly = value;
  if (HandleAllocated()) win::SendMessage(WindowHandle(), win::EM_SETREADONLY, value ? 1 : 0, 0);
}

void TCustomEdit::SetPasswordChar(char value) {
  if (FPasswordChar == value) return;
  FPasswordChar = value;
  if (HandleAllocated()) {
    win::SendMessage(WindowHandle(), win::EM_SETPASSWORDCHAR, static_cast<unsigned char>(value), 0);
    Invalidate();
  }
}

void TCustomEdit::SetHideSelection(bool value) {
  if (FHideSelection == value) return;
  FHideSelection = value;
  // ES_NOHIDESEL is only set at creation, so the window is rebuilt.
  RecreateWnd();
}

bool TCustomEdit::Modified() {
  if (!HandleAllocated()) return FModified;
  return win::SendMessage(WindowHandle(), win::EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool value) {
  FModified = value;
  if (HandleAllocated()) win::SendMessage(WindowHandle(), win::EM_SETMODIFY, value ? 1 : 0, 0);
}

int TCustomEdit::SelStart() {
  if (!HandleAllocated()) return FSelStart;
  win::DWORD start = 0, end = 0;
  win::SendMessage(WindowHandle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
                   reinterpret_cast<win::LPARAM>(&end));
  return static_cast<int>(start);
}

int TCustomEdit::SelLength() {
  if (!HandleAllocated()) return FSelLength;
  win::DWORD start = 0, end = 0;
  win::SendMessage(WindowHandle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
                   reinterpret_cast<win::LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelStart(int value) {
  value = std::max(value, 0);
  if (!HandleAllocated()) {
    // Without a window the start is clamped to the text and the selection collapses: for "abc",
    // SetSelStart(5) gives start 3, length 0.
    FSelStart = std::min(value, CharCount(Text()));
    FSelLength = 0;
    return;
  }
  // Start and end equal collapse the selection to a caret at value.
  win::SendMessage(WindowHandle(), win::EM_SETSEL, static_cast<win::WPARAM>(value), value);
}

void TCustomEdit::SetSelLength(int value) {
  const int start = SelStart();
  value = std::max(value, 0);
  if (!HandleAllocated()) {
    // The length is clamped so the selection ends at the end of the text.
    FSelLength = std::min(value, CharCount(Text()) - FSelStart);
    return;
  }
  win::SendMessage(WindowHandle(), win::EM_SETSEL, static_cast<win::WPARAM>(start), start + value);
}

std::string TCustomEdit::SelText() {
  const std::string text = Text();
  const std::size_t a = ByteOffset(text, SelStart());
  const std::size_t b = ByteOffset(text, SelStart() + SelLength());
  // For "aéb" with start 1 and length 1, the offsets are 1 and 3, giving "é".
  return text.substr(a, b - a);
}

void TCustomEdit::SetSelText(const std::string& value) {
  if (HandleAllocated()) {
    win::SendMessage(WindowHandle(), win::EM_REPLACESEL, 0, reinterpret_cast<win::LPARAM>(value.c_str()));
    return;
  }
  const std::string text = Text();
  const std::size_t a = ByteOffset(text, FSelStart);
  const std::size_t b = ByteOffset(text, FSelStart + FSelLength);
  // Splices the text and puts the caret after the inserted part: "abc" with start 1, length 1 and
  // value "xy" gives "axyc", start 3.
  SetText(text.substr(0, a) + value + text.substr(b));
  FSelStart += CharCount(value);
  FSelLength = 0;
}

void TCustomEdit::SelectAll() {
  if (!HandleAllocated()) {
    FSelStart = 0;
    FSelLength = CharCount(Text());
    return;
  }
  // Start 0 and end -1 select the whole text.
  win::SendMessage(WindowHandle(), win::EM_SETSEL, 0, -1);
}

void TCustomEdit::ClearSelection() { SetSelText({}); }

void TCustomEdit::SetAutoSize(bool value) {
  if (AutoSize() == value) return;
  TWinControl::SetAutoSize(value);
  if (value) {
    // An auto-sized edit keeps the height that AdjustSize gives it.
    FControlStyle.Include(csFixedHeight);
  } else {
    FControlStyle.Exclude(csFixedHeight);
  }
}

int TCustomEdit::AutoHeight() {
  // A memory DC is enough to measure the font; the old object is selected back before the DC is
  // deleted.
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::TEXTMETRIC tm;
  win::HGDIOBJ old = win::SelectObject(dc, Font()->Handle());
  win::GetTextMetrics(dc, &tm);
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  // Room for the border and a margin above and below the line.
  const int extra = win::GetSystemMetrics(win::SM_CYBORDER) * (Ctl3D() ? 8 : 6);
  // With a one-pixel border, a 16-pixel font gives 16 + 8 = 24 with Ctl3D, or 22 without.
  return tm.tmHeight + extra;
}

void TCustomEdit::AdjustSize() {
  // Skipped while loading so a stored height is not overwritten.
  if (!AutoSize() || FBorderStyle != bsSingle || ComponentState().Contains(csLoading)) return;
  SetHeight(AutoHeight());
}

void TCustomEdit::Change() {
  Changed();
  OnChange(this);
}

void TCustomEdit::CNCommand(TMessage& m) {
  // The notification code is in the high word of wParam.
  if (m.WParamHi() == win::EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::CMEnter(TMessage& m) {
  // Selects everything on entry, unless the focus came from a left click or the edit is multiline.
  if (FAutoSelect && !ControlState().Contains(csLButtonDown) && HandleAllocated() &&
      (win::GetWindowLongPtr(WindowHandle(), win::GWL_STYLE) & win::ES_MULTILINE) == 0)
    SelectAll();
  TWinControl::CMEnter(m);
}

void TCustomEdit::CMTextChanged(TMessage& m) {
  TWinControl::CMTextChanged(m);
  // With a window, EN_CHANGE raises Change; without one it is raised here, so each text change
  // gives one Change either way.
  if (!HandleAllocated()) Change();
}

void TCustomEdit::CMFontChanged(TMessage& m) { TWinControl::CMFontChanged(m); }

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    default: TWinControl::Dispatch(m); return;
  }
}
