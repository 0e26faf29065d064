#pragma once
// The list box's window procedure, shared with the drop-down list of the
// combo box ("ComboLBox"), which adds its own mouse handling on top.
#include "platform/controls/CommonControls.h"

namespace win::controls {

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The combo box that a "ComboLBox" list belongs to (set right after creation);
// notifications of such a list go to the combo box, not through WM_COMMAND.
void SetListBoxCombo(HWND list, HWND combo);
HWND ListBoxCombo(HWND list);

// Item under a client point, -1 when none; the list scrolls nothing.
int ListBoxItemAt(HWND list, POINT client);
// Selects (or with -1 clears) like the keyboard would, scrolling it into view.
void ListBoxSelect(HWND list, int index, bool notify);
// The list's idea of the keyboard: arrows, pages, Home/End. True when handled.
bool ListBoxNavigate(HWND list, int vk, bool notify);

// What the drop-down list asks of its combo box.
bool ComboIsDropped(HWND combo);
void ComboCloseUp(HWND combo, bool accept);
// True once after the press on the combo box that dropped the list: its
// release does not close the list.
bool ComboTakeDropPress(HWND combo);

}  // namespace win::controls
