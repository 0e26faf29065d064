#pragma once
// The platform's standard controls: the window classes "Button", "Edit",
// "Static" and "ScrollBar", the standard scroll bars of WS_HSCROLL /
// WS_VSCROLL windows, the caret and the clipboard.
//
// The classes register themselves: RegisterStandardControls() is called by a
// static initializer of this library's registration unit and may be called
// again at any time (it does nothing the second time). A program or test that
// links the platform as a static library and creates a control before touching
// anything of this library calls it once itself, because a linker may drop an
// object file that nothing refers to.
#include <memory>
#include <string>

#include "platform/core/WinFlags.h"
#include "platform/core/WinMessages.h"
#include "platform/core/WinStyles.h"
#include "platform/core/WinTypes.h"

namespace win {

inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_STATIC = "Static";
inline constexpr const char* WC_SCROLLBAR = "ScrollBar";

// Registers the four classes as system classes (idempotent).
void RegisterStandardControls();

// --- scroll bars ---------------------------------------------------------
// bar: SB_HORZ / SB_VERT (the window's own bars) or SB_CTL (hwnd is a
// "ScrollBar" control; the call goes through its SBM_ messages).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);  // the new position
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);  // SB_BOTH too
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);  // ESB_ flags; FALSE when nothing changed
// idObject: OBJID_HSCROLL / OBJID_VSCROLL for a window's bars, OBJID_CLIENT for
// a "ScrollBar" control. cbSize must be sizeof(SCROLLBARINFO).
BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, SCROLLBARINFO* info);

// --- caret (one per thread, drawn by the window that owns it) -------------
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);  // NULL: the caret's own window
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* p);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// --- clipboard -----------------------------------------------------------
constexpr UINT CF_TEXT = 1, CF_OEMTEXT = 7, CF_UNICODETEXT = 13;

// The standard calls. Data handles are owned by the clipboard once set; the
// text formats carry UTF-8 in memory made with ClipboardAllocText, and all of
// CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT read the same text.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();  // only while open
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);  // valid until the clipboard changes
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HANDLE ClipboardAllocText(const std::string& utf8);
const char* ClipboardTextOf(HANDLE data);  // NUL-terminated UTF-8, or null

// The short way the controls use: open, empty, set, close in one call.
BOOL SetClipboardText(const std::string& utf8);
BOOL GetClipboardText(std::string* utf8);  // FALSE when there is no text

// Where the clipboard's text lives. The default keeps it in the process; a
// display backend with a desktop installs one that talks to the desktop.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual void SetText(const std::string& utf8) = 0;
  virtual bool GetText(std::string& utf8) = 0;
  virtual void Clear() = 0;
};
// nullptr goes back to the in-process clipboard.
void InstallClipboardBackend(std::shared_ptr<ClipboardBackend> backend);

// --- edit margins --------------------------------------------------------
constexpr WPARAM EC_LEFTMARGIN = 0x1, EC_RIGHTMARGIN = 0x2, EC_USEFONTINFO = 0xFFFF;

// --- beeps ---------------------------------------------------------------
BOOL MessageBeep(UINT type);  // silent here; always TRUE

}  // namespace win
