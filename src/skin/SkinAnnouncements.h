#pragma once
// What the skin manager tells the rest of the program about a skin change:
// the skin commands broadcast to every form and control (SkinCommands.h has
// the redraw switches around them), and the window watcher's hooks of the
// default manager.
class TsSkinManager;

// SKC_NEWSKIN to every form and control, with the manager as argument.
void BroadcastNewSkin(TsSkinManager* manager);
// SKC_REFRESH to every form and control.
void BroadcastRefresh(TsSkinManager* manager);
// SKC_REMOVESKIN to every form and control.
void BroadcastRemoveSkin(TsSkinManager* manager);
// SKC_STOPFADING to every form and control.
void BroadcastStopFading(TsSkinManager* manager);
// SKC_REFRESH to the registered hint window, if there is one.
void RefreshHintWindow(TsSkinManager* manager);
// The window watcher's thread-wide hook (default manager only). The watcher
// sits above the skin data and is not built yet: these are the places where
// the manager will start and stop it.
void InstallSkinHooks(TsSkinManager* manager);
void RemoveSkinHooks(TsSkinManager* manager);
