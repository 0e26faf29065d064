#pragma once
// TApplication: the program's message loop, its main form, its hidden
// application window (the owner of the forms, message boxes and dialogs),
// its title, and the default handling of exceptions that leave an event
// handler: a message box with the stop icon, the title as caption and the
// message with a full stop, after which the program goes on.
//
// It also keeps the control under the mouse: CM_MOUSELEAVE goes to the one
// the mouse left and CM_MOUSEENTER to the one it entered (lParam: the
// control), from the mouse moves of windowed controls and their leave
// tracking.
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/TCustomForm.h"
#include "framework/core/Exception.h"
#include "framework/core/TComponent.h"

using TExceptionEvent = TEvent<TObject*, Exception*>;
using TIdleEvent = TEvent<TObject*, bool&>;
using TMessageEvent = TEvent<win::MSG&, bool&>;

class TApplication : public TComponent {
  UG_CLASS(TApplication, TComponent)

  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  void Initialize();
  // Creates a form owned by the application and sets `reference` to it
  // before its OnCreate runs; the first form becomes the main form.
  template <class T> void CreateForm(T*& reference) {
    CreateForm(T::StaticClass(), [&reference](TComponent* form) { reference = dynamic_cast<T*>(form); });
  }
  void CreateForm(TClass formClass, const std::function<void(TComponent*)>& reference = {});
  // Shows the main form and handles messages until the program terminates
  // (the main form closed or was freed, or Terminate was called).
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminate; }
  // Handles every message that is waiting, then returns.
  void ProcessMessages();
  // Handles one message, waiting (idle) for one when none is there.
  void HandleMessage();
  // Takes one message if there is one; false when there was none.
  bool ProcessMessage(win::MSG& msg);
  // Frees every form, then the application window: the end of the program.
  void DestroyForms();

  // The hidden application window, made when first asked for.
  win::HWND Handle();
  TCustomForm* MainForm() const { return FMainForm; }

  // By default the executable's name (see DefaultTitle).
  std::string Title() const;
  void SetTitle(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }

  // A message box owned by the application window, with the other windows
  // disabled while it is open.
  int MessageBox(const std::string& text, const std::string& caption, win::UINT flags = win::MB_OK);
  // Call from a catch block: the exception being handled goes to OnException
  // or ShowException; EAbort is dropped.
  void HandleException(TObject* sender);
  void ShowException(const Exception& e);

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;

  // ---- The control under the mouse ----------------------------------------------
  TControl* MouseControl() const { return FMouseControl; }
  void SetMouseControl(TControl* control);
  // A windowed control's window says the mouse left it.
  void MouseLeftWindow(TWinControl* control);
  void ControlDestroyed(TControl* control);
  void FormDestroyed(TCustomForm* form);

  // Offers a key message to the framework control of its window as a CN_
  // message first (dialog keys); true when that control took it.
  bool IsKeyMsg(win::MSG& msg);

 private:
  static win::LRESULT AppWndProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
  void WndProc(TMessage& message);
  void Idle();

  win::HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  TControl* FMouseControl = nullptr;
  std::string FTitle;
  bool FTitleSet = false;
  bool FTerminate = false;
  bool FShowHint = true;
  bool FRunning = false;
};

extern TApplication* Application;

// The title a program has when none is set: the executable's file name after
// its last "\" or "/", cut at its first ".", with every letter after the first
// in lower case ("C:\x\GUI.FOR.UNPACKER.exe" gives "Gui").
std::string DefaultTitle(const std::string& exePath);
// The text an exception box shows: a full stop is added unless the text is
// empty or ends with "." or a character that sorts before it.
std::string WithFullStop(const std::string& message);

// Disables every enabled, visible top-level window of the program except
// `except`, and gives them back.
std::vector<win::HWND> DisableTaskWindows(win::HWND except);
void EnableTaskWindows(const std::vector<win::HWND>& windows);
