// Registration of the standard control classes.
//
// The classes are system classes of the window manager (they survive its
// reset for tests and cannot be unregistered). A static initializer of this
// file registers them when the program starts; RegisterStandardControls() is
// the explicit way for code that may be linked without this object file.
#include "platform/controls/Controls.h"
#include "platform/controls/StandardClasses.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win {
namespace {

void RegisterOne(const char* name, WNDPROC proc, UINT style, int cursor) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(cursor));
  wc.lpszClassName = name;
  internal::RegisterSystemClass(&wc);
}

bool registered = false;

}  // namespace

void RegisterStandardControls() {
  if (registered) return;
  registered = true;
  RegisterOne(WC_BUTTON, internal::ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, IDC_ARROW);
  RegisterOne(WC_EDIT, internal::EditWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
  RegisterOne(WC_STATIC, internal::StaticWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterOne(WC_SCROLLBAR, internal::ScrollBarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC,
              IDC_ARROW);
}

namespace {
// Runs at start-up, so that CreateWindowEx finds the classes without a call.
const bool kRegisteredAtStartup = (RegisterStandardControls(), true);
}  // namespace

}  // namespace win
