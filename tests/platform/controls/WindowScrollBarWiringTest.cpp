// A window that leaves its frame to DefWindowProc gets working scroll bars:
// the frame hands painting and the mouse to the scroll-bar code.
#include "ControlTestSupport.h"
#include "platform/user/WindowScrollBarHooks.h"

namespace win::test {
namespace {

class DefaultFrameScrollBarTest : public ControlTest {};

TEST_F(DefaultFrameScrollBarTest, TheFrameRoutesClicksOnItsBarToTheScrollBarCode) {
  ASSERT_NE(internal::GetWindowScrollBarHooks().track, nullptr);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMax = 999;
  si.nPage = 100;
  SetScrollInfo(parent_, SB_VERT, &si, TRUE);
  PumpPendingMessages();
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(parent_, OBJID_VSCROLL, &sbi));
  const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;

  Log().clear();
  InjectMouseMove(x, sbi.rcScrollBar.bottom - 4);
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  PumpPendingMessages();
  const std::vector<Notification> expected{{WM_VSCROLL, 0, SB_LINEDOWN, 0}, {WM_VSCROLL, 0, SB_ENDSCROLL, 0}};
  EXPECT_EQ(Log(), expected);
}

}  // namespace
}  // namespace win::test
