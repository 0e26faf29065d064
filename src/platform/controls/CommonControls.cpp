// Registration of the list controls' window classes. Like the standard
// controls, they are system classes of the window manager and register
// themselves at start-up; the calls below are for code linked without this
// object file and may be repeated.
#include "platform/controls/CommonControls.h"

#include "platform/controls/Controls.h"
#include "platform/controls/CommonControlsInternal.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/UserInternal.h"

namespace win {

namespace controls {
LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ToolBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
}  // namespace controls

namespace {

void RegisterOne(const char* name, WNDPROC proc, UINT style) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  wc.lpszClassName = name;
  internal::RegisterSystemClass(&wc);
}

bool listControlsRegistered = false;
bool commonControlsRegistered = false;

}  // namespace

void RegisterListControls() {
  if (listControlsRegistered) return;
  listControlsRegistered = true;
  RegisterStandardControls();  // the combo box's edit child
  RegisterOne(WC_LISTBOX, controls::ListBoxProc, CS_DBLCLKS | CS_PARENTDC);
  RegisterOne(WC_COMBOLBOX, controls::ComboListProc, CS_DBLCLKS | CS_SAVEBITS);
  RegisterOne(WC_COMBOBOX, controls::ComboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

void InitCommonControls() {
  RegisterListControls();
  if (commonControlsRegistered) return;
  commonControlsRegistered = true;
  RegisterOne(WC_HEADER, controls::HeaderProc, CS_DBLCLKS);
  RegisterOne(WC_LISTVIEW, controls::ListViewProc, CS_DBLCLKS);
  RegisterOne(WC_TREEVIEW, controls::TreeViewProc, CS_DBLCLKS);
  RegisterOne(TOOLBARCLASSNAME, controls::ToolBarProc, CS_DBLCLKS);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  if (!icc || icc->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  InitCommonControls();
  return TRUE;
}

namespace {
const bool kRegisteredAtStartup = (InitCommonControls(), true);
}  // namespace

}  // namespace win
