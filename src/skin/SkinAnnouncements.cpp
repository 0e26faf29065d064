#include "skin/SkinAnnouncements.h"

// Placeholders until the skin command messages exist; see the header.
void BroadcastNewSkin(TsSkinManager*) {}
void BroadcastRefresh(TsSkinManager*) {}
void BroadcastRemoveSkin(TsSkinManager*) {}
void BroadcastStopFading(TsSkinManager*) {}
void RefreshHintWindow(TsSkinManager*) {}
void LockFormsRedraw(TsSkinManager*) {}
void UnlockFormsRedraw(TsSkinManager*, bool) {}
void InstallSkinHooks(TsSkinManager*) {}
void RemoveSkinHooks(TsSkinManager*) {}
