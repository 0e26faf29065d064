// The thread's hooks. Several may be installed per kind; the newest is called
// first and passes on with CallNextHookEx. A hook removed while hooks run stays
// in the chain (marked) until the outermost call returns, so that it can still
// pass the event on.
#include <algorithm>

#include "platform/user/WindowManager.h"

namespace win {

namespace {

void PurgeRemovedHooks() {
  WindowManager& wm = Wm();
  if (wm.hookDepth > 0) return;
  auto& order = wm.hookOrder;
  for (auto it = order.begin(); it != order.end();) {
    Hook* h = wm.hookTable.Get(HandleValue(*it));
    if (!h || h->removed) {
      wm.hookTable.Remove(HandleValue(*it));
      it = order.erase(it);
    } else {
      ++it;
    }
  }
}

LRESULT CallFrom(std::size_t start, int idHook, int code, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Wm();
  for (std::size_t i = start; i < wm.hookOrder.size(); ++i) {
    Hook* h = wm.hookTable.Get(HandleValue(wm.hookOrder[i]));
    if (!h || h->removed || h->idHook != idHook) continue;
    const HOOKPROC proc = h->proc;
    struct Running {
      explicit Running(HHOOK hook) {
        ++Wm().hookDepth;
        Wm().runningHooks.push_back(hook);
      }
      ~Running() {
        Wm().runningHooks.pop_back();
        --Wm().hookDepth;
        PurgeRemovedHooks();
      }
    } running(wm.hookOrder[i]);
    return proc(code, wParam, lParam);
  }
  return 0;
}

}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook < WH_MSGFILTER || idHook > 14) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  if (threadId != 0 && threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowManager& wm = Wm();
  auto hook = std::make_unique<Hook>();
  hook->idHook = idHook;
  hook->proc = proc;
  const HHOOK handle = MakeHandle<HHOOK>(wm.hookTable.Add(std::move(hook)));
  wm.hookTable.Get(HandleValue(handle))->handle = handle;
  wm.hookOrder.insert(wm.hookOrder.begin(), handle);
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  Hook* h = Wm().hookTable.Get(HandleValue(hook));
  if (!h || h->removed) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  h->removed = true;
  PurgeRemovedHooks();
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = Wm();
  // Like the platform, the hook that is running is what counts; the handle
  // passed in is only a fallback outside of any hook call.
  if (!wm.runningHooks.empty()) hook = wm.runningHooks.back();
  Hook* h = wm.hookTable.Get(HandleValue(hook));
  if (!h) return 0;
  auto it = std::find(wm.hookOrder.begin(), wm.hookOrder.end(), hook);
  if (it == wm.hookOrder.end()) return 0;
  const std::size_t next = static_cast<std::size_t>(it - wm.hookOrder.begin()) + 1;
  return CallFrom(next, h->idHook, code, wParam, lParam);
}

LRESULT CallCbtHooks(int code, WPARAM wParam, LPARAM lParam) { return CallFrom(0, WH_CBT, code, wParam, lParam); }

}  // namespace win
