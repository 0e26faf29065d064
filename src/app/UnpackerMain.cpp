#include "app/UnpackerMain.h"

#include "app/TForm1.h"
#include "framework/controls/TApplication.h"

void RunUnpacker() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  Application->DestroyForms();
  Form1 = nullptr;
}
