#pragma once
// The UI driver: runs the program (RunUnpacker) on the headless screen in this
// process and plays a script of steps from the headless display's idle
// handler. A message loop calls that handler whenever it has nothing left to
// deliver, so the steps run inside any loop the program is in: the main
// loop, a message box, the open dialog, the folder browser. One step runs per
// call, and input a step injects is delivered before the next step starts.
//
// When the script ends while the program runs, the driver closes the main
// window as a user would. Steps after the program ended (checks of files)
// run once it is gone. A failed step ends the process at once with exit code
// 1 and a message naming the step.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ScriptParser.h"
#include "platform/core/WinTypes.h"

class TCustomForm;

class UiDriver {
 public:
  struct Options {
    std::string exeDir;      // the folder the program believes it runs from
    bool verbose = false;    // echo every step to standard error
  };

  UiDriver(std::vector<ScriptStep> steps, Options options);

  // Runs the program and the script; returns the exit code (0: every step
  // held). A failure does not return: see Fail.
  int Run();

  // Prints "uidriver: <message>" to standard error and ends the process with
  // exit code 1 (after removing the temporary folder, if the driver made one).
  [[noreturn]] static void Fail(const std::string& message);
  // A folder removed when the process ends through Fail or normally.
  static void SetTemporaryFolder(const std::string& path);

 private:
  bool OnIdle(const std::string& loop);
  // Runs (a phase of) the current step: true when it is finished.
  bool Step(const ScriptStep& step);
  [[noreturn]] void StepFailed(const ScriptStep& step, const std::string& reason);
  TCustomForm* MainForm() const;
  win::HWND MainWindow() const;
  win::HWND Dialog();
  std::string OpenWindowsSummary() const;
  std::string ResolvePath(const std::string& path) const;

  bool StepClick(const ScriptStep& step);
  bool StepType(const ScriptStep& step);
  bool StepKey(const ScriptStep& step);
  bool StepWait(const ScriptStep& step);
  bool StepDialog(const ScriptStep& step);
  bool StepSelectFile(const ScriptStep& step);
  bool StepSelectFolder(const ScriptStep& step);
  bool StepPress(const ScriptStep& step);
  bool StepTree(const ScriptStep& step);
  bool StepSnap(const ScriptStep& step);
  bool StepClose(const ScriptStep& step);
  bool StepExpectText(const ScriptStep& step);
  bool StepExpectFile(const ScriptStep& step);
  bool StepExpectNoDialog(const ScriptStep& step);
  bool StepExpectFocus(const ScriptStep& step);
  bool StepPrint(const ScriptStep& step);
  bool StepItems(const ScriptStep& step);

  struct VerbInfo;
  static const std::map<std::string, VerbInfo>& Verbs();

  std::vector<ScriptStep> FSteps;
  Options FOptions;
  std::size_t FNext = 0;
  int FPhase = 0;                    // progress of a step that takes several idles
  std::uint64_t FStepStartedMs = 0;  // virtual clock when the current step began
  std::uint64_t FWaitLeft = 0;
  win::HWND FDialog = nullptr;
  bool FProgramEnded = false;
  bool FClosing = false;
};
