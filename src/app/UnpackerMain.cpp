#include "app/UnpackerMain.h"

#include "app/TForm1.h"
#include "framework/controls/TApplication.h"
#include "skin/SkinCommands.h"

void RunUnpacker() {
  // The name is registered as the skin engine always has; the fixed number is what is used.
  RegisterSkinCommandMessage();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  Application->DestroyForms();
  Form1 = nullptr;
}
