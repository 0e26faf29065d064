/*
 * Skin warnings go to one handler kept in a function-local static, created on first use; while
 * that handler is empty, the plain warning box is shown instead.
 */
#include "skin/SkinWarning.h"

#include <utility>

#include "framework/controls/TApplication.h"
#include "platform/dialogs/Dialogs.h"

namespace {
TSkinWarningHandler& Handler() {
  static TSkinWarningHandler handler;
  return handler;
}
}  // namespace

void ShowSkinWarning(const std::string& text) {
  if (Handler()) {
    Handler()(text);
    return;
  }
  // Without an application the box has no owner window.
  win::HWND owner = Application != nullptr ? Application->Handle() : nullptr;
  win::MessageBox(owner, text.c_str(), "", win::MB_OK | win::MB_ICONWARNING);
}

TSkinWarningHandler SetSkinWarningHandler(TSkinWarningHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}
