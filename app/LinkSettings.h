#pragma once

#include <QString>

namespace quillane {

// Addresses fixed when the program is built.
extern const QString ProductSiteHost;
extern const QString MakerSiteHost;
extern const QString DonationPageAddress;
extern const QString ContactMailAddress;

}  // namespace quillane
