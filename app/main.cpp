#include "Application.h"
#include "Unit1.h"

int main() {
  quillane::TApplication application;
  application.Initialize();
  application.SetTitle(u"Quillane");
  application.CreateForm(quillane::Form1);
  return application.Run();
}
