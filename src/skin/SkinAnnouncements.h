#pragma once
// What the skin manager tells the rest of the program about a skin change:
// the skin commands broadcast to every form and control, switching the
// redraw of skinned forms off and on around them, and the window watcher's
// hooks of the default manager.
//
// The skin command messages and their broadcasts are not built yet: each of
// these functions is the one place where its broadcast will go, and for now
// does nothing. The manager already calls them in the order of a skin change,
// so that they start working the moment they are filled in.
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
// WM_SETREDRAW false / true for the visible top-level skinned forms of the
// manager; unlocking with `animate` plays the skin-change animation.
void LockFormsRedraw(TsSkinManager* manager);
void UnlockFormsRedraw(TsSkinManager* manager, bool animate);
// The window watcher's thread-local hook (default manager only).
void InstallSkinHooks(TsSkinManager* manager);
void RemoveSkinHooks(TsSkinManager* manager);
