/*
 * Drives the program from a script. Run first checks every verb and its argument count against the
 * Verbs table. It then runs RunUnpacker with OnIdle installed as the headless display's idle
 * handler. Each idle call runs one phase of the step at FNext: a handler returns false to be
 * called again on the next idle with FPhase raised, or true to move on. Steps still left when the
 * program returns run in Run's own loop. A failure goes through StepFailed and Fail, which print a
 * message, remove the temporary folder and end the process.
 */
#include "UiDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "KeyNames.h"
#include "WindowFinder.h"
#include "app/UnpackerMain.h"
#include "framework/controls/TApplication.h"
#include "framework/core/SysUtils.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/Input.h"
#include "platform/user/ScreenCapture.h"
#include "platform/user/User.h"

namespace {

// How long (virtual milliseconds) "dialog" waits for its window while timers run.
constexpr std::uint64_t kDialogWaitMs = 10000;

// Kept at namespace scope so that the static Fail can remove the folder without a driver instance.
std::string gTemporaryFolder;

// Clearing the path makes a second call do nothing; errors from remove_all are ignored through ec.
void RemoveTemporaryFolder() {
  if (gTemporaryFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(gTemporaryFolder, ec);
  gTemporaryFolder.clear();
}

win::POINT Centre(const win::RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Renders bytes for messages: CR and LF become \r and \n, and other control bytes become \x plus
// two hex digits, so a tab shows as \x09.
std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 0x20)
      out += "\\x" + IntToHex(static_cast<std::int32_t>(c), 2);
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string HexOf(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += IntToHex(static_cast<std::int32_t>(c), 2);
  return out;
}

// Reads two hex digits per byte, so "0D0A" gives CR LF. Each pair goes through TryStrToInt with
// the $ prefix. An odd length or a pair it rejects returns false.
bool ParseHex(const std::string& hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    if (!TryStrToInt("$" + hex.substr(i, 2), value)) return false;
    bytes += static_cast<char>(value);
  }
  return true;
}

}  // namespace

// One row of the verb table: the member handler, the allowed range of argument counts and the
// usage text printed when the count is out of range.
struct UiDriver::VerbInfo {
  bool (UiDriver::*run)(const ScriptStep&);
  std::size_t minArgs, maxArgs;
  const char* usage;
};

namespace {
// As maxArgs it means no upper limit.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);
}

UiDriver::UiDriver(std::vector<ScriptStep> steps, Options options)
    : FSteps(std::move(steps)), FOptions(std::move(options)) {}

void UiDriver::SetTemporaryFolder(const std::string& path) { gTemporaryFolder = path; }

// Flushes standard output first, so output printed by earlier steps appears before the message.
// _Exit skips destructors and atexit handlers, so the temporary folder has to be removed here.
void UiDriver::Fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "uidriver: %s\n", message.c_str());
  std::fflush(stderr);
  RemoveTemporaryFolder();
  std::_Exit(1);
}

void UiDriver::StepFailed(const ScriptStep& step, const std::string& reason) {
  std::string message = "line " + std::to_string(step.line) + ": " + step.source + ": " + reason;
  const std::string open = OpenWindowsSummary();
  if (!open.empty()) message += "\n" + open;
  Fail(message);
}

TCustomForm* UiDriver::MainForm() const {
  // Once FProgramEnded is set, no main form is reported, so steps that run after the program
  // returned never reach into its forms.
  return FProgramEnded || Application == nullptr ? nullptr : Application->MainForm();
}

win::HWND UiDriver::MainWindow() const {
  TCustomForm* form = MainForm();
  return form != nullptr && form->HandleAllocated() ? form->Handle() : nullptr;
}

win::HWND UiDriver::Dialog() {
  // Forgets the remembered dialog once its window no longer exists, so steps never act on a stale
  // handle.
  if (FDialog != nullptr && !win::IsWindow(FDialog)) FDialog = nullptr;
  return FDialog;
}

// The windows besides the main one, with the texts of their static items, so
// that a failure shows the message box that got in the way.
std::string UiDriver::OpenWindowsSummary() const {
  std::string out;
  // Only direct children of class Static with non-empty text are listed, and their text is escaped
  // by Printable.
  for (win::HWND top : OtherVisibleTopLevelWindows(MainWindow())) {
    out += "  open window \"" + win::GetWindowTextString(top) + "\"";
    for (win::HWND child = win::GetWindow(top, win::GW_CHILD); child != nullptr;
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
      if (SameText(win::GetClassNameString(child), "Static") && win::GetWindowTextLength(child) > 0)
        out += ": " + Printable(win::GetWindowTextString(child));
    }
    out += "\n";
  }
  // Drops the trailing line feed of the last window.
  if (!out.empty()) out.pop_back();
  return out;
}

// A relative path is taken against exeDir, the folder the program is told it runs from, not the
// process's current directory.
std::string UiDriver::ResolvePath(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  return (std::filesystem::path(FOptions.exeDir) / p).string();
}

// ---- Running -----------------------------------------------------------------------

int UiDriver::Run() {
  // Validates the whole script before the program starts. An unknown verb or a wrong argument
  // count returns exit code 2 before anything has run.
  for (const ScriptStep& step : FSteps) {
    auto it = Verbs().find(step.verb);
    if (it == Verbs().end()) {
      std::fprintf(stderr, "uidriver: line %d: unknown step \"%s\"\n", step.line, step.verb.c_str());
      return 2;
    }
    const VerbInfo& v = it->second;
    if (step.args.size() < v.minArgs || (v.maxArgs != kAny && step.args.size() > v.maxArgs)) {
      std::fprintf(stderr, "uidriver: line %d: usage: %s\n", step.line, v.usage);
      return 2;
    }
  }

  // The program sees its module file as "Unpacker" inside exeDir.
  win::SetModuleFileNameForTesting((std::filesystem::path(FOptions.exeDir) / "Unpacker").string());
  win::HeadlessDisplay& display = win::Headless();
  // From here on, every idle moment of any message loop in the program calls OnIdle.
  display.SetIdleHandler([this](const std::string& loop) { return OnIdle(loop); });
  try {
    RunUnpacker();
  } catch (const win::BlockedLoopError& e) {
    // Raised when a loop waits for input and no step gives any.
    Fail(std::string("the program waits for input that no step gives: ") + e.what());
  } catch (const std::exception& e) {
    Fail(std::string("the program stopped with an error: ") + e.what());
  }
  // OnIdle is no longer called after this. MainForm and MainWindow now report nothing.
  FProgramEnded = true;
  display.SetIdleHandler(nullptr);

  // What is left can only look at what the program left behind.
  while (FNext < FSteps.size()) {
    const ScriptStep& step = FSteps[FNext];
    if (FOptions.verbose && FPhase == 0) std::fprintf(stderr, "uidriver: line %d: %s\n", step.line, step.source.c_str());
    if (Step(step)) {
      ++FNext;
      FPhase = 0;
    } else if (++FPhase > 100) {
      StepFailed(step, "it cannot finish once the program has ended");
    }
  }
  RemoveTemporaryFolder();
  return 0;
}

// Past the end of the script, the first idle fails if another window is open. Otherwise it closes
// the main window through StepClose. When no main window exists, it returns false and does nothing
// else. A later idle with FClosing already set means the program went on after the close, and the
// run fails. Otherwise one phase of the current step runs, and the result is true.
bool UiDriver::OnIdle(const std::string&) {
  if (FNext >= FSteps.size()) {
    if (!FClosing) {
      const std::string open = OpenWindowsSummary();
      if (!open.empty()) Fail("the script ended while a window is open:\n" + open);
      if (MainWindow() == nullptr) return false;
      FClosing = true;
      if (FOptions.verbose) std::fprintf(stderr, "uidriver: the script is done: closing the main window\n");
      ScriptStep close{0, "close", {}, "close (at the end of the script)"};
      StepClose(close);
      return true;
    }
    const std::string open = OpenWindowsSummary();
    Fail("the script ended, but the program goes on" + (open.empty() ? std::string() : ":\n" + open));
  }
  const ScriptStep& step = FSteps[FNext];
  if (FOptions.verbose && FPhase == 0) std::fprintf(stderr, "uidriver: line %d: %s\n", step.line, step.source.c_str());
  // The start time is taken on the first phase only, so StepDialog measures its wait from the
  // moment the step began.
  if (FPhase == 0) FStepStartedMs = win::CurrentDisplay().NowMs();
  if (Step(step)) {
    ++FNext;
    FPhase = 0;
  } else {
    ++FPhase;
  }
  return true;
}

bool UiDriver::Step(const ScriptStep& step) {
  // Run has already checked every verb, so at finds it. Any exception from a handler becomes a
  // step failure, and that does not return.
  const VerbInfo& v = Verbs().at(step.verb);
  try {
    return (this->*v.run)(step);
  } catch (const std::exception& e) {
    StepFailed(step, e.what());
  }
}

// ---- Steps -------------------------------------------------------------------------

bool UiDriver::StepClick(const ScriptStep& step) {
  const FoundTarget target = FindTarget(step.args, MainForm(), Dialog());
  const win::POINT p = Centre(target.screenRect);
  win::InjectClick(p.x, p.y);
  return true;
}

// Takes two idles. Phase 0 clicks the control's centre and returns false, so the click is
// delivered first. Phase 1 checks that the focus landed there, selects all text with EM_SETSEL 0
// to -1 and types over it. An empty text presses Delete to clear the selection instead.
bool UiDriver::StepType(const ScriptStep& step) {
  const std::vector<std::string> words(step.args.begin(), step.args.end() - 1);
  const std::string& text = step.args.back();
  const FoundTarget target = FindTarget(words, MainForm(), Dialog());
  if (FPhase == 0) {
    const win::POINT p = Centre(target.screenRect);
    win::InjectClick(p.x, p.y);
    return false;
  }
  if (win::GetFocus() != target.window) throw std::runtime_error(target.description + " did not take the focus");
  win::SendMessage(target.window, win::EM_SETSEL, 0, -1);
  if (text.empty())
    win::InjectKeyPress(win::VK_DELETE);
  else
    win::InjectText(text);
  return true;
}

bool UiDriver::StepKey(const ScriptStep& step) {
  // The last argument is always the key; any words before it name the control.
  const std::optional<KeyChord> chord = ParseKeyChord(step.args.back());
  if (!chord) throw std::runtime_error("\"" + step.args.back() + "\" is not a key");
  if (step.args.size() > 1) {
    const std::vector<std::string> words(step.args.begin(), step.args.end() - 1);
    const FoundTarget target = FindTarget(words, MainForm(), Dialog());
    // The control gets the focus directly rather than through a click, and the chord goes to
    // wherever the focus is.
    win::SetFocus(target.window);
    if (win::GetFocus() != target.window) throw std::runtime_error(target.description + " cannot take the focus");
  }
  InjectKeyChord(*chord);
  return true;
}

// Advances the virtual clock toward the requested time one timer at a time. Example: "wait 250" at
// time 1000 with a timer due at 1100. Phase 0 sets FWaitLeft to 250, advances 100 and returns
// false, so the timer fires in the loop. The next phase, with no timer due within the 150 left,
// advances the rest and finishes.
bool UiDriver::StepWait(const ScriptStep& step) {
  if (FPhase == 0) {
    std::int64_t ms = 0;
    if (!TryStrToInt64(step.args[0], ms) || ms < 0) throw std::runtime_error("\"" + step.args[0] + "\" is no time");
    FWaitLeft = static_cast<std::uint64_t>(ms);
  }
  // From timer to timer, so that every one of them is delivered in its turn.
  win::HeadlessDisplay& display = win::Headless();
  const std::uint64_t now = display.NowMs();
  const std::optional<std::uint64_t> next = win::NextWakeUp();
  // Stops at the next wake-up only when it falls within the remaining wait; returns true only if
  // it lands exactly on the end.
  if (next && *next - now <= FWaitLeft) {
    FWaitLeft -= *next - now;
    display.Advance(*next - now);
    return FWaitLeft == 0;
  }
  display.Advance(FWaitLeft);
  FWaitLeft = 0;
  return true;
}

// Makes a visible top-level window with exactly this caption the current dialog. While it is
// missing, the step moves the clock to the next timer and retries on the next idle, as long as
// that timer falls within kDialogWaitMs of the step's start. With no timer pending, or only later
// ones, the step fails.
bool UiDriver::StepDialog(const ScriptStep& step) {
  if (win::HWND hwnd = FindTopLevelByCaption(step.args[0])) {
    FDialog = hwnd;
    return true;
  }
  win::HeadlessDisplay& display = win::Headless();
  const std::optional<std::uint64_t> next = win::NextWakeUp();
  if (next && *next - FStepStartedMs <= kDialogWaitMs) {
    display.Advance(*next - display.NowMs());
    return false;
  }
  throw std::runtime_error("no window captioned \"" + step.args[0] + "\" is open");
}

bool UiDriver::StepSelectFile(const ScriptStep& step) {
  win::HWND dialog = Dialog();
  // An open dialog is recognised by its file name edit with id kOfnFileNameId. The path is typed
  // into that edit, and this step does not confirm the dialog.
  win::HWND edit = dialog != nullptr ? win::GetDlgItem(dialog, win::kOfnFileNameId) : nullptr;
  if (edit == nullptr) throw std::runtime_error("the current dialog is not an open dialog (use \"dialog\" first)");
  win::SetFocus(edit);
  win::SendMessage(edit, win::EM_SETSEL, 0, -1);
  if (step.args[0].empty())
    win::InjectKeyPress(win::VK_DELETE);
  else
    win::InjectText(step.args[0]);
  return true;
}

bool UiDriver::StepSelectFolder(const ScriptStep& step) {
  win::HWND dialog = Dialog();
  if (dialog == nullptr || win::GetDlgItem(dialog, win::kBrowseTreeHostId) == nullptr)
    throw std::runtime_error("the current dialog is not a folder browser (use \"dialog\" first)");
  // A folder browser is recognised by its child with id kBrowseTreeHostId. BFFM_SETSELECTION with
  // TRUE passes the selection as a path string.
  win::SendMessage(dialog, win::BFFM_SETSELECTION, win::TRUE, reinterpret_cast<win::LPARAM>(step.args[0].c_str()));
  return true;
}

bool UiDriver::StepPress(const ScriptStep& step) {
  win::HWND dialog = Dialog();
  // Without a remembered dialog, the active window is used.
  if (dialog == nullptr) dialog = win::GetActiveWindow();
  if (dialog == nullptr) throw std::runtime_error("there is no dialog");
  // FindTarget can fall back to every top-level window, so the IsChild check rejects a button
  // found outside the dialog.
  const FoundTarget target = FindTarget({"class:Button", "text:" + step.args[0]}, nullptr, dialog);
  if (!win::IsChild(dialog, target.window))
    throw std::runtime_error("the dialog \"" + win::GetWindowTextString(dialog) + "\" has no button \"" +
                             step.args[0] + "\"");
  const win::POINT p = Centre(target.screenRect);
  win::InjectClick(p.x, p.y);
  return true;
}

bool UiDriver::StepTree(const ScriptStep& step) {
  win::HWND root = nullptr;
  if (!step.args.empty()) {
    const std::string& which = step.args[0];
    // "main" and "dialog" are keywords; any other word is taken as a window caption.
    root = which == "main" ? MainWindow() : which == "dialog" ? Dialog() : FindTopLevelByCaption(which);
    if (root == nullptr) throw std::runtime_error("there is no window \"" + which + "\"");
  }
  std::fputs(WindowTree(root).c_str(), stdout);
  std::fflush(stdout);
  return true;
}

bool UiDriver::StepSnap(const ScriptStep& step) {
  const std::string& which = step.args[0];
  win::HWND hwnd = which == "main" ? MainWindow() : which == "dialog" ? Dialog() : FindTopLevelByCaption(which);
  if (hwnd == nullptr) throw std::runtime_error("there is no window \"" + which + "\"");
  const std::filesystem::path file(step.args[1]);
  std::error_code ec;
  // Errors while creating folders are ignored here; they show up as a failure to write the image.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!win::SaveWindowImage(hwnd, file.string())) throw std::runtime_error("cannot write " + file.string());
  std::printf("Wrote %s\n", file.string().c_str());
  std::fflush(stdout);
  return true;
}

bool UiDriver::StepClose(const ScriptStep&) {
  // Refuses while any other visible top-level window is open. It then brings the main window
  // forward and sends Alt+F4. Setting FClosing here also keeps OnIdle from closing the program a
  // second time after an explicit close step.
  win::HWND main = MainWindow();
  if (main == nullptr) throw std::runtime_error("the program has no main window");
  const std::vector<win::HWND> others = OtherVisibleTopLevelWindows(main);
  if (!others.empty())
    throw std::runtime_error("\"" + win::GetWindowTextString(others.front()) + "\" is open over the main window");
  if (win::GetActiveWindow() != main) win::SetForegroundWindow(main);
  FClosing = true;
  InjectKeyChord(KeyChord{win::VK_F4, true, false, false});
  return true;
}

bool UiDriver::StepExpectText(const ScriptStep& step) {
  const std::vector<std::string> words(step.args.begin(), step.args.end() - 1);
  const FoundTarget target = FindTarget(words, MainForm(), Dialog());
  const std::string actual = TargetText(target);
  if (actual != step.args.back())
    throw std::runtime_error(target.description + " shows \"" + Printable(actual) + "\", not \"" +
                             Printable(step.args.back()) + "\"");
  return true;
}

bool UiDriver::StepExpectFile(const ScriptStep& step) {
  const std::string path = ResolvePath(step.args[0]);
  const std::string& want = step.args[1];
  // "missing" passes only when nothing exists at the path.
  if (want == "missing") {
    if (std::filesystem::exists(path)) throw std::runtime_error(path + " exists");
    return true;
  }
  std::string expected;
  // With "hex:", the bytes are compared as given. Any other text is converted from UTF-8 to the
  // ANSI code page before the comparison.
  if (want.rfind("hex:", 0) == 0) {
    if (!ParseHex(want.substr(4), expected)) throw std::runtime_error("\"" + want + "\" is not hex");
  } else if (!win::Utf8ToAnsi(want, expected)) {
    throw std::runtime_error("the expected text does not fit Windows-1251; give it as hex:");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string actual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (actual != expected) {
    // Finds the first differing byte. Expected "ab" against actual "ac" gives 1. When one is a
    // prefix of the other, the result is the shorter length.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    throw std::runtime_error(path + " differs from byte " + std::to_string(at) + "\n  expected: " +
                             Printable(win::AnsiToUtf8(expected)) + " (hex " + HexOf(expected) + ")\n  actual:   " +
                             Printable(win::AnsiToUtf8(actual)) + " (hex " + HexOf(actual) + ")");
  }
  return true;
}

bool UiDriver::StepExpectNoDialog(const ScriptStep&) {
  const std::string open = OpenWindowsSummary();
  if (!open.empty()) throw std::runtime_error("a window is open besides the main one");
  return true;
}

bool UiDriver::StepExpectFocus(const ScriptStep& step) {
  const FoundTarget target = FindTarget(step.args, MainForm(), Dialog());
  win::HWND focus = win::GetFocus();
  if (focus != target.window) {
    // Names the focused window by its component name if it is a framework control, otherwise by
    // its class, or "nothing" when no window has the focus.
    TWinControl* control = FindControl(focus);
    const std::string name = control != nullptr ? control->Name()
                             : focus != nullptr  ? win::GetClassNameString(focus)
                                                 : std::string("nothing");
    throw std::runtime_error("the focus is on " + name + ", not on " + target.description);
  }
  return true;
}

bool UiDriver::StepPrint(const ScriptStep& step) {
  const FoundTarget target = FindTarget(step.args, MainForm(), Dialog());
  std::printf("%s\n", TargetText(target).c_str());
  std::fflush(stdout);
  return true;
}

// Prints one line per item of a list view, combo box or list box, choosing by window class and
// reading the items with that class's own messages.
bool UiDriver::StepItems(const ScriptStep& step) {
  const FoundTarget target = FindTarget(step.args, MainForm(), Dialog());
  const std::string cls = win::GetClassNameString(target.window);
  std::vector<std::string> items;
  char buffer[1024];
  if (SameText(cls, win::WC_LISTVIEW)) {
    const auto count = win::SendMessage(target.window, win::LVM_GETITEMCOUNT, 0, 0);
    for (win::LRESULT i = 0; i < count; ++i) {
      win::LVITEM item;
      item.pszText = buffer;
      item.cchTextMax = sizeof buffer;
      // Cleared first, so an item whose text is not written out prints as an empty line.
      buffer[0] = '\0';
      win::SendMessage(target.window, win::LVM_GETITEMTEXT, static_cast<win::WPARAM>(i),
                       reinterpret_cast<win::LPARAM>(&item));
      items.emplace_back(buffer);
    }
  } else if (SameText(cls, win::WC_COMBOBOX) || SameText(cls, win::WC_LISTBOX)) {
    const bool combo = SameText(cls, win::WC_COMBOBOX);
    const auto count = win::SendMessage(target.window, combo ? win::CB_GETCOUNT : win::LB_GETCOUNT, 0, 0);
    for (win::LRESULT i = 0; i < count; ++i) {
      const auto length = win::SendMessage(target.window, combo ? win::CB_GETLBTEXTLEN : win::LB_GETTEXTLEN,
                                           static_cast<win::WPARAM>(i), 0);
      // Adds room for the terminator and treats a negative length as zero. The string is then cut
      // at its first NUL.
      std::string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
      win::SendMessage(target.window, combo ? win::CB_GETLBTEXT : win::LB_GETTEXT, static_cast<win::WPARAM>(i),
                       reinterpret_cast<win::LPARAM>(text.data()));
      text.resize(std::char_traits<char>::length(text.c_str()));
      items.push_back(text);
    }
  } else {
    throw std::runtime_error(target.description + " is a " + cls + ", not a list");
  }
  for (const std::string& item : items) std::printf("%s\n", item.c_str());
  std::fflush(stdout);
  return true;
}

#define UG_VERB(name, fn, lo, hi, usage) \
  { name, VerbInfo{&UiDriver::fn, lo, hi, usage} }

// Built once, on first use. The keys are lowercase because the parser lowercases every verb before
// lookup.
const std::map<std::string, UiDriver::VerbInfo>& UiDriver::Verbs() {
  static const std::map<std::string, VerbInfo> verbs = {
      UG_VERB("click", StepClick, 1, kAny, "click <control>"),
      UG_VERB("type", StepType, 2, kAny, "type <control> \"text\""),
      UG_VERB("key", StepKey, 1, kAny, "key [<control>] <key>"),
      UG_VERB("wait", StepWait, 1, 1, "wait <milliseconds>"),
      UG_VERB("dialog", StepDialog, 1, 1, "dialog \"caption\""),
      UG_VERB("select-file", StepSelectFile, 1, 1, "select-file <path>"),
      UG_VERB("select-folder", StepSelectFolder, 1, 1, "select-folder <path>"),
      UG_VERB("press", StepPress, 1, 1, "press \"button text\""),
      UG_VERB("tree", StepTree, 0, 1, "tree [main | dialog | \"caption\"]"),
      UG_VERB("snap", StepSnap, 2, 2, "snap <main | dialog | \"caption\"> <file.png>"),
      UG_VERB("close", StepClose, 0, 0, "close"),
      UG_VERB("expect-text", StepExpectText, 2, kAny, "expect-text <control> \"text\""),
      UG_VERB("expect-file", StepExpectFile, 2, 2, "expect-file <path> <\"text\" | hex:<bytes> | missing>"),
      UG_VERB("expect-no-dialog", StepExpectNoDialog, 0, 0, "expect-no-dialog"),
      UG_VERB("expect-focus", StepExpectFocus, 1, kAny, "expect-focus <control>"),
      UG_VERB("print", StepPrint, 1, kAny, "print <control>"),
      UG_VERB("items", StepItems, 1, kAny, "items <list, combo box or list view>"),
  };
  return verbs;
}

#undef UG_VERB
