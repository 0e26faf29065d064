// MessageBox: a modal "#32770" dialog laid out from its text, in the
// platform's child structure (buttons, the icon static 20, the text static
// 0xFFFF) so that code looking for those children finds them.
//
// | MB_ type               | buttons (ids)                        | Esc / close gives |
// |------------------------|--------------------------------------|-------------------|
// | MB_OK                  | OK (1)                               | IDOK              |
// | MB_OKCANCEL            | OK (1), Cancel (2)                   | IDCANCEL          |
// | MB_ABORTRETRYIGNORE    | Abort (3), Retry (4), Ignore (5)     | nothing           |
// | MB_YESNOCANCEL         | Yes (6), No (7), Cancel (2)          | IDCANCEL          |
// | MB_YESNO               | Yes (6), No (7)                      | nothing           |
// | MB_RETRYCANCEL         | Retry (4), Cancel (2)                | IDCANCEL          |
// | MB_CANCELTRYCONTINUE   | Cancel (2), Try Again (10), Continue (11) | IDCANCEL     |
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace win {
namespace {

// Fixed ids of the icon and text statics; MessageBoxProc never ends the dialog for them, since it
// only ends it for ids found in BoxState::buttons.
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr int kMargin = 11;        // around the contents
constexpr int kIconSize = 32;
constexpr int kIconTextGap = 14;
// Sizes are in pixels because Layout sets t.pixels; three buttons take 3*75 + 2*6 = 237 pixels.
constexpr int kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;
constexpr int kTextButtonGap = 14;  // between the text (or icon) and the buttons

struct ButtonSpec {
  int id;
  const char* text;
};

// Buttons in left-to-right order; MessageBox picks the default by index into this order, and any
// type not listed, MB_OK included, gets OK alone.
std::vector<ButtonSpec> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
    default: return {{IDOK, "OK"}};
  }
}

// Zero means no icon: MessageBox then loads none, and Layout leaves out the icon static and starts
// the text at kMargin + 4.
int IconIdOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return 0;
  }
}

// Lives on MessageBox's stack for the whole modal loop; its address travels as the dialog's lParam
// and is kept in DWLP_USER for WM_COMMAND.
struct BoxState {
  UINT type = 0;
  std::vector<ButtonSpec> buttons;
  int defaultId = IDOK;
  HICON icon = nullptr;
};

bool HasButton(const BoxState& s, int id) {
  return std::any_of(s.buttons.begin(), s.buttons.end(), [id](const ButtonSpec& b) { return b.id == id; });
}

INT_PTR MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* s = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      if (s->icon) SendDlgItemMessage(dialog, kIconId, STM_SETICON, static_cast<WPARAM>(HandleValue(s->icon)), 0);
      // DM_SETDEFID makes Enter choose the default button; WM_NEXTDLGCTL with lParam TRUE takes
      // wParam as the control's handle and focuses it, so FALSE is returned to keep the dialog
      // manager from moving the focus again.
      SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(s->defaultId), 0);
      SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, s->defaultId)), TRUE);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      const auto* s = reinterpret_cast<const BoxState*>(GetWindowLongPtr(dialog, DWLP_USER));
      // A missing state and notifications other than clicks are left to the default handling.
      if (!s || HIWORD(wParam) != BN_CLICKED) return FALSE;
      const int id = LOWORD(wParam);
      // Esc and the close button send IDCANCEL even when there is no Cancel button; an
      // MB_ABORTRETRYIGNORE or MB_YESNO box then stays open.
      if (id == IDCANCEL && !HasButton(*s, IDCANCEL)) {
        // Esc and the close button: OK in a box with only OK, else nothing.
        if ((s->type & MB_TYPEMASK) == MB_OK) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Any other id, from a control that is not one of the buttons, is ignored.
      if (HasButton(*s, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

// The caller owns the returned font and must delete it; the fallback is an 11-pixel face when the
// system metrics can't be read.
HFONT MessageFont() {
  NONCLIENTMETRICS ncm;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return CreateFontIndirect(&ncm.lfMessageFont);
  return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

// DT_CALCRECT draws nothing and grows r downwards, wrapping at maxWidth when the format has
// DT_WORDBREAK; the height is at least one line so empty text still gets a row.
SIZE MeasureText(HFONT font, const std::string& text, int maxWidth, UINT format) {
  HDC hdc = CreateCompatibleDC(nullptr);
  SelectObject(hdc, font);
  RECT r{0, 0, maxWidth, 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  TEXTMETRIC tm;
  const int lineHeight = GetTextMetrics(hdc, &tm) ? tm.tmHeight : 13;
  DeleteDC(hdc);
  return SIZE{r.right - r.left, std::max<LONG>(r.bottom - r.top, lineHeight)};
}

// The box's template in pixels, its client area centred over `around`.
DialogTemplate Layout(const BoxState& s, const std::string& text, const std::string& caption, UINT type,
                      const RECT& around) {
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  HFONT font = MessageFont();
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const int textLeft = s.icon ? kMargin + kIconSize + kIconTextGap : kMargin + 4;
  // Lines wrap at five eighths of the screen width less the left column and margin: at 1024 pixels
  // with an icon, 640 - 57 - 11 = 572; never under 40.
  const int maxText = std::max(40, screenW * 5 / 8 - textLeft - kMargin);
  const UINT textFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  const SIZE textSize = MeasureText(font, text, maxText, textFormat);
  const SIZE captionSize = MeasureText(font, caption, screenW, DT_SINGLELINE | DT_NOPREFIX);
  DeleteObject(font);

  const int n = static_cast<int>(s.buttons.size());
  const int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
  const int contentHeight = std::max<int>(s.icon ? kIconSize : 0, textSize.cy);
  // Short text is centred on the icon: text 13 pixels high gives 11 + (32 - 13) / 2 = 20.
  const int textTop = kMargin + (s.icon && textSize.cy < kIconSize ? (kIconSize - textSize.cy) / 2 : 0);
  // The window must be wide enough for the caption plus room for three caption buttons.
  const int captionRoom = captionSize.cx + 3 * GetSystemMetrics(SM_CXSIZE);
  const int clientW = std::max({textLeft + static_cast<int>(textSize.cx) + kMargin, buttonsWidth + 2 * kMargin, captionRoom});
  // With an icon and one line of text: 11 + 32 + 14 = 57, and clientH = 57 + 23 + 11 = 91.
  const int buttonsTop = kMargin + contentHeight + kTextButtonGap;
  const int clientH = buttonsTop + kButtonHeight + kMargin;

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOIDLEMSG | DS_ABSALIGN;
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) t.exStyle |= WS_EX_TOPMOST;
  t.pixels = true;
  t.caption = caption;
  t.fontFace = ncm.lfMessageFont.lfFaceName;
  // Pixel height to points at 96 per inch, rounded: -12 gives (864 + 48) / 96 = 9; a zero or
  // positive height falls back to 8.
  t.fontPointSize = ncm.lfMessageFont.lfHeight < 0 ? (-ncm.lfMessageFont.lfHeight * 72 + 48) / 96 : 8;
  t.cx = clientW;
  t.cy = clientH;

  // Centre the whole window (frame included) and keep it on the screen.
  RECT frame{0, 0, clientW, clientH};
  // AdjustWindowRectEx grows the client rectangle to the frame, so frame.left and frame.top are
  // negative; subtracting them at t.x and t.y puts the client origin where the frame's corner
  // lands at x, y.
  AdjustWindowRectEx(&frame, t.style, FALSE, t.exStyle | WS_EX_DLGMODALFRAME);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  int x = around.left + (around.right - around.left - w) / 2;
  int y = around.top + (around.bottom - around.top - h) / 2;
  // The upper bound is held at zero or more, so a window larger than the screen is pinned to the
  // left or top edge rather than giving std::clamp a bound below its lower one.
  x = std::clamp(x, 0, std::max(0, screenW - w));
  y = std::clamp(y, 0, std::max(0, screenH - h));
  t.x = x - frame.left;
  t.y = y - frame.top;

  // Buttons come first so they lead the tab order; WS_GROUP on the first button and on each static
  // after them keeps the buttons one group.
  int bx = (clientW - buttonsWidth) / 2;
  for (int i = 0; i < n; ++i) {
    DialogItemTemplate b;
    b.className = WC_BUTTON;
    b.text = s.buttons[i].text;
    b.id = s.buttons[i].id;
    b.style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
              (b.id == s.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.x = bx;
    b.y = buttonsTop;
    b.cx = kButtonWidth;
    b.cy = kButtonHeight;
    t.items.push_back(b);
    bx += kButtonWidth + kButtonGap;
  }
  if (s.icon) {
    DialogItemTemplate icon;
    icon.className = WC_STATIC;
    icon.id = kIconId;
    icon.style = WS_VISIBLE | WS_GROUP | SS_ICON;
    icon.x = kMargin;
    icon.y = kMargin;
    icon.cx = kIconSize;
    icon.cy = kIconSize;
    t.items.push_back(icon);
  }
  DialogItemTemplate label;
  label.className = WC_STATIC;
  label.text = text;
  label.id = kTextId;
  label.style = WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX;
  label.x = textLeft;
  label.y = textTop;
  label.cx = textSize.cx + 4;  // a little room: a word-wrapped static must not break the measured lines again
  label.cy = textSize.cy;
  t.items.push_back(label);
  return t;
}

// MB_TASKMODAL without an owner: every enabled top-level window waits.
std::vector<HWND> DisableTopLevelWindows() {
  // Every top-level window is collected first, and only the enabled, visible ones are disabled and
  // returned, so MessageBox re-enables exactly these.
  std::vector<HWND> all;
  EnumWindows([](HWND w, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> disabled;
  for (HWND w : all)
    if (IsWindowEnabled(w) && IsWindowVisible(w)) {
      EnableWindow(w, FALSE);
      disabled.push_back(w);
    }
  return disabled;
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  BoxState s;
  s.type = type;
  s.buttons = ButtonsOf(type);
  // MB_DEFBUTTONn shifted down gives n - 1; an index past the buttons falls back to the first, so
  // MB_YESNO | MB_DEFBUTTON2 defaults to IDNO while MB_DEFBUTTON3 on MB_OK gives IDOK.
  const std::size_t defIndex = (type & MB_DEFMASK) >> 8;
  s.defaultId = s.buttons[defIndex < s.buttons.size() ? defIndex : 0].id;
  if (const int iconId = IconIdOf(type)) s.icon = LoadIcon(nullptr, MAKEINTRESOURCE(iconId));

  // The box centres over the owner's top-level window when that is visible and not minimised, else
  // over the whole screen.
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (root && IsWindowVisible(root) && !IsIconic(root)) GetWindowRect(root, &around);
  const DialogTemplate t = Layout(s, text ? text : "", caption ? caption : "Error", type, around);

  std::vector<HWND> taskDisabled;
  // Only a task-modal box without an owner disables windows itself; with an owner, root is passed
  // to DialogBoxIndirectParam as the modal dialog's owner.
  if ((type & MB_TASKMODAL) && !root) taskDisabled = DisableTopLevelWindows();
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, root, MessageBoxProc, reinterpret_cast<LPARAM>(&s));
  // Windows destroyed while the box was up are skipped.
  for (HWND w : taskDisabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  // Failures of DialogBoxIndirectParam (zero or -1) come back as 0.
  return r > 0 ? static_cast<int>(r) : 0;
}

}  // namespace win
