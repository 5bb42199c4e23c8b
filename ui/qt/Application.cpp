#include "Application.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

bool XDisplayReached() {
  if (!Set("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// Whether a compositor answers on the socket that WAYLAND_DISPLAY names, found as the Wayland
// library finds it: a name in XDG_RUNTIME_DIR (wayland-0 when none is given) or a full path.
bool WaylandDisplayReached() {
  const char* named = std::getenv("WAYLAND_DISPLAY");
  std::string path = named != nullptr && *named != '\0' ? named : "wayland-0";
  if (path.front() != '/') {
    if (!Set("XDG_RUNTIME_DIR")) return false;
    path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int channel = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (channel < 0) return false;
  const bool reached =
      connect(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(channel);
  return reached;
}

// Qt ends the process when it cannot reach a display; asked first, the program can say so
// itself. An X display is tried, as one left over from a closed session or an ssh login often
// names none, and so is a Wayland compositor. A platform named outright is tried as named (any
// one of a list); one that needs no display (offscreen, say) is left to Qt.
bool DesktopPresent() {
  if (const char* platforms = std::getenv("QT_QPA_PLATFORM");
      platforms != nullptr && *platforms != '\0') {
    std::string_view rest(platforms);
    while (!rest.empty()) {
      const size_t end = rest.find(';');
      const std::string_view entry = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      const std::string_view name = entry.substr(0, entry.find(':'));  // options follow a colon
      if (name.empty()) continue;
      if (name == "xcb"                 ? XDisplayReached()
          : name.starts_with("wayland") ? WaylandDisplayReached()
                                        : true)
        return true;
    }
    return false;
  }
  if (Set("WAYLAND_DISPLAY") && WaylandDisplayReached()) return true;
  if (!XDisplayReached()) return false;
  // Qt would take the Wayland session it names and fail there; the X display is the one left.
  if (Set("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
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
