#pragma once
// The program's one window: the archive to unpack and the folder to unpack
// into, both kept in Params.ini beside the executable, and "Распаковать",
// which rewrites 1.bat beside the executable to run the unpacker on them and
// starts it. The window is built from its stored layout (TForm1.layout).
#include <string>

#include "framework/controls/TButton.h"
#include "framework/controls/TCustomEdit.h"
#include "framework/controls/TCustomForm.h"
#include "framework/controls/TCustomLabel.h"
#include "skin/TsSkinManager.h"

class TExecuteFile;
class TOpenDialog;

// Both paths start as this until the user sets them.
inline constexpr const char* kDefaultPath = "C:\\Program Files\\Orlenwerk\\Р.У.Б.Е.Ж. - Тихий Берег";

class TForm1 : public TForm {
  UG_CLASS(TForm1, TForm)

  explicit TForm1(TComponent* owner) : TForm(owner) {}

  // The components of the layout, in the order the class declares them.
  TsSkinManager* sSkinManager1 = nullptr;
  TButton* sButton1 = nullptr;
  TEdit* sEdit1 = nullptr;
  TLabel* sLabel1 = nullptr;
  TExecuteFile* ExecuteFile1 = nullptr;
  TLabel* sLabel2 = nullptr;
  TEdit* sEdit2 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TOpenDialog* OpenDialog2 = nullptr;

  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void sButton1Click(TObject* sender);

  // The executable's folder, with its separator at the end.
  static std::string ExeFolder();
};

extern TForm1* Form1;
