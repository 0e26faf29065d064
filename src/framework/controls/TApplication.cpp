/*
 * Runs the application: it creates the forms and makes the first one the main form, owns a hidden
 * application window, and runs the message loop until WM_QUIT arrives. Exceptions from message
 * handling go to HandleException, which either hands them to OnException or shows a message box.
 * The exception is BlockedLoopError, which passes through every handler. Modal boxes disable the
 * other top-level windows and re-enable them afterwards. The object also tracks the control under
 * the mouse and ends the loop when the main form is destroyed.
 */
#include "framework/controls/TApplication.h"

#include "framework/controls/TScreen.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/GraphicsErrors.h"
#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TApplication)
void TApplication::Publish(TClassBuilder<TApplication>&) {}

// Created during static initialisation. The destructor clears this global when it destroys this
// instance.
TApplication* Application = new TApplication(nullptr);

namespace {
constexpr const char* kAppClassName = "TApplication";
// True only while CreateWindowEx runs, so that messages sent during creation still reach WndProc.
bool gCreatingAppWindow = false;
}  // namespace

// ---- Texts -------------------------------------------------------------------------

std::string DefaultTitle(const std::string& exePath) {
  // For example, "C:\Dir\MYAPP.EXE" gives "MYAPP", and then "Myapp": the first code point is kept
  // and the rest is lower-cased. The name is cut at its first dot, so "a.b.exe" gives "a".
  std::size_t start = exePath.find_last_of("\\/");
  std::string name = start == std::string::npos ? exePath : exePath.substr(start + 1);
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.empty()) return name;
  std::size_t i = 0;
  NextCodePoint(name, i);
  return name.substr(0, i) + AnsiLowerCase(name.substr(i));
}

std::string WithFullStop(const std::string& message) {
  if (message.empty()) return message;
  // Steps back over UTF-8 continuation bytes to the start of the last code point.
  std::size_t i = message.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(message[i]) & 0xC0) == 0x80) --i;
  const char32_t last = NextCodePoint(message, i);
  // A period is added only after characters above '.'. "Ошибка" gains one, while "Done!" and "x)"
  // do not, because '!' and ')' sort below '.'.
  return last > U'.' ? message + "." : message;
}

// ---- Task windows ----------------------------------------------------------------

namespace {
struct TDisableState {
  win::HWND Except;
  std::vector<win::HWND> Disabled;
};

win::BOOL DisableProc(win::HWND hwnd, win::LPARAM param) {
  auto* state = reinterpret_cast<TDisableState*>(param);
  // Collects the visible, enabled top-level windows except `except`. They are disabled only after
  // the enumeration has finished.
  if (hwnd != state->Except && win::IsWindowVisible(hwnd) && win::IsWindowEnabled(hwnd)) {
    state->Disabled.push_back(hwnd);
  }
  return win::TRUE;
}
}  // namespace

std::vector<win::HWND> DisableTaskWindows(win::HWND except) {
  TDisableState state{except, {}};
  win::EnumWindows(&DisableProc, reinterpret_cast<win::LPARAM>(&state));
  for (win::HWND hwnd : state.Disabled) win::EnableWindow(hwnd, win::FALSE);
  return state.Disabled;
}

void EnableTaskWindows(const std::vector<win::HWND>& windows) {
  for (win::HWND hwnd : windows)
    if (win::IsWindow(hwnd)) win::EnableWindow(hwnd, win::TRUE);
}

// ---- Life ------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
  DestroyForms();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  win::RegisterStandardControls();
  win::RegisterDialogClass();
  // Resets the flag, so Run can loop again after an earlier WM_QUIT.
  FTerminate = false;
}

void TApplication::CreateForm(TClass formClass, const std::function<void(TComponent*)>& reference) {
  if (formClass == nullptr || !formClass->InheritsFrom(TCustomForm::StaticClass()) ||
      !formClass->CanCreateComponent())
    throw EInvalidOperation(Format("Class %s is not a form class", {formClass ? formClass->Name() : "nil"}));
  auto* form = static_cast<TCustomForm*>(formClass->CreateComponent(this));
  // The reference, such as the Form1 global, is set before the layout is read, so handlers run
  // during loading can use it. It is reset to null if loading fails.
  if (reference) reference(form);
  try {
    form->AfterConstruction();
  } catch (...) {
    if (reference) reference(nullptr);
    form->Free();
    throw;
  }
  // The first form created becomes the main form, and its window is created at once.
  if (FMainForm == nullptr) {
    form->HandleNeeded();
    FMainForm = form;
  }
}

void TApplication::DestroyForms() {
  SetMouseControl(nullptr);
  // Components are destroyed last-first. Each is removed from the list before it is deleted, so
  // the loop always sees a consistent count.
  while (ComponentCount() > 0) {
    TComponent* c = Components(ComponentCount() - 1);
    if (auto* form = dynamic_cast<TCustomForm*>(c)) form->BeforeDestruction();
    RemoveComponent(c);
    delete c;
  }
  FMainForm = nullptr;
  if (FHandle != nullptr) {
    win::HWND hwnd = FHandle;
    // FHandle is cleared before DestroyWindow, so AppWndProc sends the destroy messages to
    // DefWindowProc instead of WndProc.
    FHandle = nullptr;
    win::DestroyWindow(hwnd);
  }
}

// ---- The application window ------------------------------------------------------

win::HWND TApplication::Handle() {
  // A window the platform forgot (a test reset it) is made anew.
  if (FHandle != nullptr && !win::IsWindow(FHandle)) FHandle = nullptr;
  if (FHandle != nullptr) return FHandle;
  win::HINSTANCE instance = win::GetModuleHandle(nullptr);
  win::WNDCLASS existing;
  // The class is re-registered when it is missing or was registered with another window procedure.
  if (!win::GetClassInfo(instance, kAppClassName, &existing) || existing.lpfnWndProc != &TApplication::AppWndProc) {
    win::UnregisterClass(kAppClassName, instance);
    win::WNDCLASS wc;
    wc.lpfnWndProc = &TApplication::AppWndProc;
    wc.hInstance = instance;
    wc.hCursor = win::LoadCursor(nullptr, win::MAKEINTRESOURCE(win::IDC_ARROW));
    wc.lpszClassName = kAppClassName;
    if (win::RegisterClass(&wc) == 0) throw EOutOfResources(SOutOfResources);
  }
  gCreatingAppWindow = true;
  const std::string title = Title();
  // The window is created at the screen's centre with zero size and no owner.
  win::HWND hwnd = win::CreateWindowEx(0, kAppClassName, title.c_str(),
                                       win::WS_POPUP | win::WS_CAPTION | win::WS_CLIPSIBLINGS | win::WS_SYSMENU |
                                           win::WS_MINIMIZEBOX,
                                       win::GetSystemMetrics(win::SM_CXSCREEN) / 2,
                                       win::GetSystemMetrics(win::SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance,
                                       nullptr);
  gCreatingAppWindow = false;
  if (hwnd == nullptr) throw EOutOfResources(SOutOfResources);
  FHandle = hwnd;
  return FHandle;
}

win::LRESULT TApplication::AppWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // Messages for any other window of this class go to DefWindowProc. During creation, the new
  // window is adopted as FHandle at its first message.
  if (Application == nullptr || (hwnd != Application->FHandle && !gCreatingAppWindow))
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  try {
    if (Application->FHandle == nullptr) Application->FHandle = hwnd;
    Application->WndProc(m);
  } catch (const win::BlockedLoopError&) {
    throw;
  } catch (...) {
    try {
      Application->HandleException(Application);
    } catch (const win::BlockedLoopError&) {
      throw;
    } catch (...) {
    }
  }
  return m.Result;
}

void TApplication::WndProc(TMessage& m) {
  switch (m.Msg) {
    case win::WM_CLOSE:
      // Closing the application window closes the main form instead of destroying this window.
      if (FMainForm != nullptr) FMainForm->Close();
      return;
    default:
      m.Result = win::DefWindowProc(FHandle, m.Msg, m.WParam, m.LParam);
      return;
  }
}

std::string TApplication::Title() const {
  // FTitleSet tells a title set to "" apart from no title set at all.
  if (FTitleSet) return FTitle;
  return DefaultTitle(win::GetModuleFileNameString());
}

void TApplication::SetTitle(const std::string& value) {
  FTitle = value;
  FTitleSet = true;
  if (FHandle != nullptr && win::IsWindow(FHandle)) win::SetWindowText(FHandle, value.c_str());
}

// ---- The message loop ----------------------------------------------------------------

bool TApplication::IsKeyMsg(win::MSG& msg) {
  if (msg.message < win::WM_KEYFIRST || msg.message > win::WM_KEYLAST) return false;
  win::HWND hwnd = win::GetCapture();
  if (hwnd == nullptr) hwnd = msg.hwnd;
  // The nearest framework window: a standard window inside one counts as it.
  while (hwnd != nullptr && FindControl(hwnd) == nullptr) hwnd = win::GetParent(hwnd);
  if (hwnd == nullptr) return false;
  return win::SendMessage(hwnd, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

bool TApplication::ProcessMessage(win::MSG& msg) {
  // Returns false only when the queue is empty. WM_QUIT ends the loop by setting FTerminate.
  if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) return false;
  if (msg.message == win::WM_QUIT) {
    FTerminate = true;
    return true;
  }
  bool handled = false;
  OnMessage(msg, handled);
  if (!handled && !IsKeyMsg(msg)) {
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  win::MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Idle() {
  // OnIdle can clear `done` to be called again without blocking. Otherwise WaitMessage sleeps
  // until the next message.
  bool done = true;
  try {
    OnIdle(this, done);
  } catch (const win::BlockedLoopError&) {
    throw;
  } catch (...) {
    HandleException(this);
  }
  if (done) win::WaitMessage();
}

void TApplication::HandleMessage() {
  win::MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Run() {
  FRunning = true;
  try {
    // Without a main form, Run returns at once. An exception from one message is reported and the
    // loop goes on. BlockedLoopError ends Run, and FRunning is reset on every way out.
    if (FMainForm != nullptr) {
      FMainForm->SetVisible(true);
      while (!FTerminate) {
        try {
          HandleMessage();
        } catch (const win::BlockedLoopError&) {
          throw;
        } catch (...) {
          HandleException(this);
        }
      }
    }
  } catch (...) {
    FRunning = false;
    throw;
  }
  FRunning = false;
}

void TApplication::Terminate() {
  if (FTerminate) return;
  // Only posts WM_QUIT. The loop stops once ProcessMessage takes it.
  win::PostQuitMessage(0);
}

// ---- Messages to the user ----------------------------------------------------------

int TApplication::MessageBox(const std::string& text, const std::string& caption, win::UINT flags) {
  win::HWND active = win::GetActiveWindow();
  win::HWND owner = Handle();
  // The owner stays enabled and the others are re-enabled even if the box throws. The previously
  // active window is then activated again.
  std::vector<win::HWND> disabled = DisableTaskWindows(owner);
  int result = 0;
  try {
    result = win::MessageBox(owner, text.c_str(), caption.c_str(), flags);
  } catch (...) {
    EnableTaskWindows(disabled);
    throw;
  }
  EnableTaskWindows(disabled);
  if (active != nullptr && win::IsWindow(active)) win::SetActiveWindow(active);
  return result;
}

void TApplication::ShowException(const Exception& e) {
  MessageBox(WithFullStop(e.Message()), Title(), win::MB_OK | win::MB_ICONSTOP);
}

void TApplication::HandleException(TObject* sender) {
  std::exception_ptr current = std::current_exception();
  // Does nothing unless it is called while an exception is being handled.
  if (!current) return;
  // A window that holds the mouse capture is sent WM_CANCELMODE before the report.
  if (win::HWND capture = win::GetCapture()) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  auto report = [&](Exception& e) {
    if (OnException.Assigned())
      OnException(sender, &e);
    else
      ShowException(e);
  };
  try {
    std::rethrow_exception(current);
  } catch (const win::BlockedLoopError&) {
    throw;
  } catch (const EAbort&) {
  } catch (Exception& e) {
    report(e);
  } catch (const std::exception& e) {
    Exception wrapped(e.what());
    report(wrapped);
  } catch (...) {
    Exception wrapped("Unknown exception");
    report(wrapped);
  }
}

// ---- The control under the mouse ------------------------------------------------------

void TApplication::SetMouseControl(TControl* control) {
  if (control == FMouseControl) return;
  TControl* capture = GetCaptureControl();
  TControl* old = FMouseControl;
  FMouseControl = control;
  // While the mouse is captured only the capturing control hears of it.
  if (old != nullptr && (capture == nullptr || capture == old))
    old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<win::LPARAM>(old));
  // A CM_MOUSELEAVE handler may have changed FMouseControl, in which case no enter is sent.
  if (control != nullptr && FMouseControl == control && (capture == nullptr || capture == control))
    control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<win::LPARAM>(control));
}

void TApplication::MouseLeftWindow(TWinControl* control) {
  // Acts only when the mouse control is this window or a non-window control inside it.
  const bool ours = FMouseControl == control ||
                    (FMouseControl != nullptr && !FMouseControl->IsWinControl() && FMouseControl->Parent() == control);
  if (!ours) return;
  win::POINT p;
  win::GetCursorPos(&p);
  TControl* now = FindDragTarget(p, true);
  // Still over the same window: the leave was for a window of another kind on top.
  if (now == control || (now != nullptr && now->Parent() == control && !now->IsWinControl() && now == FMouseControl))
    return;
  SetMouseControl(now);
}

void TApplication::ControlDestroyed(TControl* control) {
  // Clears the pointer, so SetMouseControl never sends a message to a destroyed control.
  if (FMouseControl == control) FMouseControl = nullptr;
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (FMainForm == form) {
    FMainForm = nullptr;
    // The program ends with its main form.
    if (FRunning) Terminate();
  }
}
