#pragma once
// What the list controls share and no caller needs: the per-window state
// tables, notifications to the parent, fonts and text helpers.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/user/User.h"

namespace win::controls {

// The state of each window of one control class. A window's state is made at
// WM_NCCREATE and dropped at WM_NCDESTROY; a state whose window went away
// without its messages (a reset of the platform in tests) is dropped when a
// window of the same class is made, so the table never grows without bound.
template <class T>
class ControlStateTable {
 public:
  T* Create(HWND hwnd) {
    Purge();
    auto& slot = states_[HandleValue(hwnd)];
    slot = std::make_unique<T>();
    return slot.get();
  }
  T* Get(HWND hwnd) const {
    auto it = states_.find(HandleValue(hwnd));
    return it == states_.end() ? nullptr : it->second.get();
  }
  // The state stays alive until the caller's handler returns.
  std::unique_ptr<T> Take(HWND hwnd) {
    auto it = states_.find(HandleValue(hwnd));
    if (it == states_.end()) return nullptr;
    auto state = std::move(it->second);
    states_.erase(it);
    return state;
  }

 private:
  void Purge() {
    for (auto it = states_.begin(); it != states_.end();)
      it = IsWindow(MakeHandle<HWND>(it->first)) ? std::next(it) : states_.erase(it);
  }
  std::map<std::uintptr_t, std::unique_ptr<T>> states_;
};

DWORD StyleOf(HWND hwnd);
int ControlId(HWND hwnd);
// WM_COMMAND with (id, code) and the control's handle to the parent (the owner of a popup).
void NotifyCommand(HWND hwnd, UINT code);
// WM_NOTIFY to the parent; the record's header is filled in. Returns the parent's answer.
LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* header);
LRESULT NotifyParent(HWND hwnd, UINT code);  // a bare NMHDR

// The font a control draws with: the one set by WM_SETFONT, else the GUI font.
HFONT ControlFont(HFONT set);
int FontHeight(HFONT font);  // tmHeight
int TextWidth(HFONT font, std::string_view text);

// The brush for the background that the parent chooses (WM_CTLCOLORLISTBOX and
// kin), with text and background colours left in the DC.
HBRUSH ControlColorBrush(HWND hwnd, HDC hdc, UINT ctlColorMessage);

// Case-insensitive (ASCII and Cyrillic) comparisons of UTF-8 texts.
std::u32string FoldCase(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
int CompareNoCase(std::string_view a, std::string_view b);

// Copies text into a caller's buffer of `size` bytes (NUL included), cutting at
// a whole UTF-8 character. Returns the bytes copied without the NUL.
int CopyTextOut(const std::string& text, char* buffer, int size);

// A dotted line of single pixels (the tree's lines, focus marks).
void DottedHLine(HDC hdc, int x1, int x2, int y, COLORREF color);
void DottedVLine(HDC hdc, int x, int y1, int y2, COLORREF color);

// A press on the control's own standard scroll bar (WM_NCLBUTTONDOWN or
// WM_NCLBUTTONDBLCLK on HTVSCROLL / HTHSCROLL): tracks it until the release.
// False for any other message or hit code, which the caller passes on.
bool TrackOwnScrollBar(HWND hwnd, UINT msg, WPARAM hit, LPARAM screenPoint);

// Draws the platform's small images by index into ShellSmallImageList().
void DrawShellIcon(HDC hdc, int index, int x, int y);

}  // namespace win::controls

namespace win::controls {

// Images in code: rows of characters, one per pixel, looked up in a palette
// ('.' is transparent). Pixels are 0xAARRGGBB with alpha 0 or 255.
struct PaletteEntry {
  char key;
  COLORREF color;
};
std::vector<std::uint32_t> PixelArt(const char* const* rows, int width, int height,
                                    std::initializer_list<PaletteEntry> palette);
// Appends one image of the list's size; returns its index or -1.
int ImageListAddPixels(HIMAGELIST himl, const std::vector<std::uint32_t>& pixels);
BOOL ImageListDrawDisabled(HIMAGELIST himl, int index, HDC hdc, int x, int y);
// Appends the tool bar's view images (VIEW_ order) to a 16 x 16 list; the index of the first.
int AddViewImages(HIMAGELIST himl);

}  // namespace win::controls
