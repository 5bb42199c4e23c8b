/*
 * Hands an address to the desktop's URL handler, or to a replacement function while one is set;
 * setting an empty function brings the desktop back.
 */
#include "AddressOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillane {
namespace {

std::function<void(const QString&)>& TestOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

}  // namespace

void OpenAddress(const QString& address) {
  if (TestOpener()) {
    TestOpener()(address);
    return;
  }
  QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void SetAddressOpenerForTesting(std::function<void(const QString&)> opener) {
  TestOpener() = std::move(opener);
}

}  // namespace quillane
