#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace quillane {

// Opens a web or mail address with the desktop's default handler for its scheme. The result
// is not reported: a failure shows at most what the desktop itself shows.
void OpenAddress(const QString& address);

// Where addresses go instead of the desktop while set; for tests, which must not start a
// browser.
void SetAddressOpenerForTesting(std::function<void(const QString&)> opener);

}  // namespace quillane
