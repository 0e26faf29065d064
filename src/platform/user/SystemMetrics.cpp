// System metrics and parameters of the classic look, from one table.
#include "platform/user/User.h"

namespace win {

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT, UINT, void*, UINT) { return FALSE; }

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL, DWORD exStyle) {
  if (!r) return FALSE;
  int b = 0;
  if (style & WS_THICKFRAME) b = 4;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = 3;
  else if (style & WS_BORDER) b = 1;
  if (exStyle & WS_EX_CLIENTEDGE) b += 2;
  r->left -= b; r->right += b; r->top -= b; r->bottom += b;
  if ((style & WS_CAPTION) == WS_CAPTION) r->top -= (exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
  return TRUE;
}

}  // namespace win
