/*
 * Holds the main window's behaviour: the layout is registered at static initialisation so that
 * CreateForm can build the window from it. FormCreate fills both path fields from Params.ini, and
 * FormDestroy writes them back. The browse buttons change only the fields. sButton1Click checks
 * both paths, rewrites the first four lines of 1.bat beside the executable and starts the script
 * through ExecuteFile1. Any check or shell failure leaves as an Exception for the application's
 * handling.
 */
#include "app/TForm1.h"

#include <memory>
#include <string_view>

#include "app/BrowseForFolder.h"
#include "app/TExecuteFile.h"
#include "app/UnpackCommand.h"
#include "framework/controls/FormLayouts.h"
#include "framework/controls/TOpenDialog.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TIniFile.h"
#include "framework/core/TStringList.h"
#include "platform/kernel/Kernel.h"

// TForm1.layout, compiled in by the build (EmbedText.cmake).
extern const std::string_view kTForm1Layout;

namespace {

// Runs during static initialisation, so the layout is registered before RunUnpacker creates the
// form.
[[maybe_unused]] const bool gLayoutRegistered = (RegisterFormLayout("TForm1", std::string(kTForm1Layout)), true);

constexpr const char* kSettingsFile = "Params.ini";
constexpr const char* kSettingsSection = "Path";
constexpr const char* kArchiveKey = "In";
constexpr const char* kFolderKey = "Out";
constexpr const char* kScriptFile = "1.bat";

}  // namespace

// CreateForm sets this through its reference while the form is built, and RunUnpacker clears it
// after the forms are freed.
TForm1* Form1 = nullptr;

UG_IMPLEMENT_CLASS(TForm1)
void TForm1::Publish(TClassBuilder<TForm1>& c) {
  // Each member is published under its own name, the name the layout's components go by.
  c.Field("sSkinManager1", &TForm1::sSkinManager1);
  c.Field("sButton1", &TForm1::sButton1);
  c.Field("sEdit1", &TForm1::sEdit1);
  c.Field("sLabel1", &TForm1::sLabel1);
  c.Field("ExecuteFile1", &TForm1::ExecuteFile1);
  c.Field("sLabel2", &TForm1::sLabel2);
  c.Field("sEdit2", &TForm1::sEdit2);
  c.Field("OpenDialog1", &TForm1::OpenDialog1);
  c.Field("Button1", &TForm1::Button1);
  c.Field("Button2", &TForm1::Button2);
  c.Field("OpenDialog2", &TForm1::OpenDialog2);
  // Event handlers are published by name as well, for the layout to bind them.
  c.Method("FormCreate", &TForm1::FormCreate);
  c.Method("FormDestroy", &TForm1::FormDestroy);
  c.Method("Button1Click", &TForm1::Button1Click);
  c.Method("Button2Click", &TForm1::Button2Click);
  c.Method("sButton1Click", &TForm1::sButton1Click);
}

std::string TForm1::ExeFolder() { return ExtractFilePath(win::GetModuleFileNameString()); }

void TForm1::FormCreate(TObject*) {
  // A missing file or key yields kDefaultPath, so a first run shows the default path in both
  // fields.
  TIniFile settings(ExeFolder() + kSettingsFile);
  sEdit2->SetText(settings.ReadString(kSettingsSection, kArchiveKey, kDefaultPath));
  sEdit1->SetText(settings.ReadString(kSettingsSection, kFolderKey, kDefaultPath));
}

void TForm1::FormDestroy(TObject*) {
  TIniFile settings(ExeFolder() + kSettingsFile);
  // Saved when the form is destroyed, so the values survive even if unpacking was never started.
  settings.WriteString(kSettingsSection, kArchiveKey, sEdit2->Text());
  settings.WriteString(kSettingsSection, kFolderKey, sEdit1->Text());
}

void TForm1::Button1Click(TObject*) {
  if (OpenDialog1->Execute()) sEdit2->SetText(OpenDialog1->FileName());
}

void TForm1::Button2Click(TObject*) {
  std::string folder;
  // The start folder is empty, so the browser preselects nothing, and the empty root leaves the
  // whole tree open.
  if (BrowseForFolder("Выберите папку...", u"", folder)) sEdit1->SetText(folder);
}

void TForm1::sButton1Click(TObject*) {
  const std::string script = ExeFolder() + kScriptFile;
  auto lines = std::make_unique<TStringList>();
  // The existing script is loaded, so any lines after the fourth are kept unchanged.
  lines->LoadFromFile(script);
  // The code page is switched to 1251 for the unpack line, which is written in Windows-1251, and
  // switched back to 866 after it.
  lines->SetStrings(0, "chcp 1251");
  const std::string archive = sEdit2->Text();
  const std::string folder = sEdit1->Text();
  // Checked before anything is written: the old script stays as it was.
  CheckScriptPath(archive, kArchiveField);
  CheckScriptPath(folder, kFolderField);
  lines->SetStrings(1, UnpackCommandLine(archive, folder));
  lines->SetStrings(2, "chcp 866");
  lines->SetStrings(3, "pause");
  // Written beside the old script and put in its place whole, so a failed
  // write never leaves a truncated 1.bat.
  lines->SaveToFileAtomic(script);
  lines.reset();
  // The list is released first. A shell failure surfaces here as an Exception.
  ExecuteFile1->Execute(script, "");
}
