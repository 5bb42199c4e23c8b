/*
 * Shows a picture from the program's resources at the top left of a label widget. PictureSize
 * reads the pixmap's size, which is 0 by 0 until a picture is loaded.
 */
#include "Image.h"

#include <QLabel>
#include <QPixmap>

#include "NativeControl.h"
#include "Resources.h"

namespace quillane {

TImage::TImage(TWinControl* parent)
    : TControl(parent, new TNativeControl(new QLabel(ClientWidgetOf(parent))), false) {
  WidgetOf<QLabel>(*this)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::LoadPicture(const std::string& resource) {
  WidgetOf<QLabel>(*this)->setPixmap(QPixmap(ResourcePath(resource)));
}

TSize TImage::PictureSize() const {
  const QSize size = WidgetOf<QLabel>(*this)->pixmap().size();
  return {size.width(), size.height()};
}

}  // namespace quillane
