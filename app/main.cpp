#include <QApplication>

#include "Application.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  QApplication qtApplication(argc, argv);
  quillane::TApplication application;
  application.Initialize();
  application.SetTitle("Quillane");
  application.CreateForm(quillane::Form1);
  return application.Run();
}
