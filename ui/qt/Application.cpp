#include "Application.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

#include "NativeControl.h"
#include "QtMessageQueue.h"

namespace quillane {
namespace {

// Qt keeps the arguments for the life of its application object, which is the process's.
int qtArgumentCount = 1;
char qtProgramName[] = "quillane";
char* qtArguments[] = {qtProgramName, nullptr};

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt ends the process when it cannot reach a display; asked first, the program can say so
// itself. A platform named outright (offscreen, say) or a Wayland session is left to Qt; an X
// display is tried, as one left over from a closed session or an ssh login often names none.
bool DesktopPresent() {
  if (Set("QT_QPA_PLATFORM") || Set("WAYLAND_DISPLAY")) return true;
  if (!Set("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// The window speaks Chinese, and so do Qt's own texts in it: the memo's edit menu, the buttons
// of the dialogs.
void LoadChineseTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qt", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

}  // namespace

TApplication::TApplication() : messages_(std::make_unique<QtMessageQueue>()) { Application = this; }

bool TApplication::Initialize() {
  if (QApplication::instance() == nullptr) {
    if (!DesktopPresent()) return false;
    new QApplication(qtArgumentCount, qtArguments);
    LoadChineseTranslations();
  }
  // Closing the main form ends the program through Terminate, not through Qt's own rule,
  // so a close during a scan can wait for the scan.
  QApplication::setQuitOnLastWindowClosed(false);
  return true;
}

void TApplication::SetTitle(std::u16string_view title) {
  title_ = title;
  QApplication::setApplicationName(ToQString(title));
}

int TApplication::Run() {
  if (mainForm_ == nullptr || terminated_) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::QuitMessageLoop() { QApplication::quit(); }

}  // namespace quillane
