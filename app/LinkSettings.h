#pragma once

#include <string>

namespace quillane {

// Addresses fixed when the program is built.
extern const std::u16string ProductSiteHost;
extern const std::u16string MakerSiteHost;
extern const std::u16string DonationPageAddress;
extern const std::u16string ContactMailAddress;

}  // namespace quillane
