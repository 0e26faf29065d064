/*
 * Turns each announcement into a skin command carrying the manager pointer as its LPARAM.
 * Broadcasts go to every form through BroadcastToForms, while the hint window, known from the
 * shared skin-command state, is sent its refresh directly.
 */
#include "skin/SkinAnnouncements.h"

#include "platform/user/User.h"
#include "skin/SkinCommands.h"

namespace {
void ToForms(TsSkinManager* manager, win::WORD command) {
  TMessage message = SkinCommandMessage(command, reinterpret_cast<win::LPARAM>(manager));
  BroadcastToForms(message);
}
}  // namespace

void BroadcastNewSkin(TsSkinManager* manager) { ToForms(manager, SKC_NEWSKIN); }
void BroadcastRefresh(TsSkinManager* manager) { ToForms(manager, SKC_REFRESH); }
void BroadcastRemoveSkin(TsSkinManager* manager) { ToForms(manager, SKC_REMOVESKIN); }
void BroadcastStopFading(TsSkinManager* manager) { ToForms(manager, SKC_STOPFADING); }

void RefreshHintWindow(TsSkinManager* manager) {
  // The stored hint handle may belong to a window that is gone, so it is checked with IsWindow
  // before anything is sent.
  const win::HWND hint = SkinCommandState().HintWindow;
  if (hint != nullptr && win::IsWindow(hint)) SendSkinCommand(hint, SKC_REFRESH, reinterpret_cast<win::LPARAM>(manager));
}

void InstallSkinHooks(TsSkinManager*) {}
void RemoveSkinHooks(TsSkinManager*) {}
