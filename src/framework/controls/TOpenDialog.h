#pragma once
// TOpenDialog: the platform's file-open dialog as a component. Execute shows
// it modally, owned by the application window with the program's other
// windows disabled, and on Open puts the chosen full path into FileName; on
// Cancel nothing changes.
#include <memory>
#include <string>

#include "framework/core/TComponent.h"
#include "framework/core/TEvent.h"
#include "framework/core/TStringList.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
UG_ENUM_INFO(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
             "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
             "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
             "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing");
using TOpenOptions = TSet<TOpenOption>;

// The base of the system dialogs: shown modally by Execute.
class TCommonDialog : public TComponent {
  UG_CLASS(TCommonDialog, TComponent)

  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}

  // True when the user confirmed.
  virtual bool Execute() = 0;

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
};

class TOpenDialog : public TCommonDialog {
  UG_CLASS(TOpenDialog, TCommonDialog)

  explicit TOpenDialog(TComponent* owner);

  bool Execute() override;

  // "Name|*.ext|Name2|*.e2;*.e3": pairs of a description and its patterns.
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& value) { FFilter = value; }
  // 1-based; the one chosen after Execute.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  // In: the name the dialog offers; out: the full path chosen.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& value) { FInitialDir = value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& value) { FDefaultExt = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  // The files chosen (one unless ofAllowMultiSelect).
  TStrings* Files() const { return FFiles.get(); }

  // The platform's filter text: the "|" turned into NULs, ending with two.
  static std::string PlatformFilter(const std::string& filter);

 private:
  std::string FFilter, FFileName, FInitialDir, FTitle, FDefaultExt;
  int FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  std::unique_ptr<TStringList> FFiles;
};
