/*
 * Defines the link addresses from macros set by the build; each must expand to a string literal,
 * as QStringLiteral requires.
 */
#include "LinkSettings.h"

namespace quillane {

const QString ProductSiteHost = QStringLiteral(QUILLANE_PRODUCT_SITE_HOST);
const QString MakerSiteHost = QStringLiteral(QUILLANE_MAKER_SITE_HOST);
const QString DonationPageAddress = QStringLiteral(QUILLANE_DONATION_PAGE_ADDRESS);
const QString ContactMailAddress = QStringLiteral(QUILLANE_CONTACT_MAIL_ADDRESS);

}  // namespace quillane
