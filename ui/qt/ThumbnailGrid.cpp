/*
 * Shows a grid of captioned pictures whose icons are filled in after the items exist. SetItems
 * gives each item a blank square, and callers then replace it by index with pixels or a file icon,
 * both centred on a square of the same size. OnScroll tells them that the set of items in view may
 * have changed, which ItemsInView works out, and OnSelect reports selection changes unless the
 * grid is making them itself. Picture and caption calls take an index with no item behind it as
 * nothing to do or an empty result.
 */
#include "ThumbnailGrid.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "NativeControl.h"

namespace quillane {
namespace {

// Lines of caption under each picture.
constexpr int kCaptionLines = 4;

class GridWidget : public QListWidget {
 public:
  GridWidget(QWidget* parent, TThumbnailGrid& owner) : QListWidget(parent), owner_(owner) {}
  // Raised while code changes the items or the selection, so that OnSelect stays quiet.
  bool programmatic = false;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QListWidget::resizeEvent(event);
    // A new size can bring items into view without the scroll bar moving.
    if (owner_.OnScroll) owner_.OnScroll();
  }

 private:
  TThumbnailGrid& owner_;
};

QPixmap Canvas(int side) {
  QPixmap canvas(side, side);
  canvas.fill(QColor(224, 224, 224));
  return canvas;
}

// `picture` drawn centred on a square of `side`, scaled down where it is bigger.
QPixmap Framed(const QImage& picture, int side) {
  QPixmap canvas = Canvas(side);
  // No picture leaves the plain grey square, the same as an item not yet filled.
  if (picture.isNull()) return canvas;
  // With a side of 100, a 400x200 picture shrinks to 100x50 and is drawn at (0, 25); a 50x50 one
  // keeps its size and goes to (25, 25).
  const QImage fitted =
      picture.width() > side || picture.height() > side
          ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
          : picture;
  QPainter painter(&canvas);
  painter.drawImage((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
  return canvas;
}

}  // namespace

TThumbnailGrid::TThumbnailGrid(TWinControl* parent, int pictureSide)
    : TControl(parent, new TNativeControl(new GridWidget(ClientWidgetOf(parent), *this)), true),
      pictureSide_(pictureSide) {
  auto* grid = WidgetOf<GridWidget>(*this);
  grid->setViewMode(QListView::IconMode);
  grid->setMovement(QListView::Static);
  grid->setResizeMode(QListView::Adjust);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setUniformItemSizes(true);
  grid->setWordWrap(true);
  grid->setTextElideMode(Qt::ElideMiddle);
  grid->setIconSize(QSize(pictureSide, pictureSide));
  const int line = grid->fontMetrics().lineSpacing();
  // With a side of 96 and 15-pixel lines, a cell is 120 wide and 96 + 8 + 60 = 164 high.
  grid->setGridSize(QSize(pictureSide + 24, pictureSide + 8 + kCaptionLines * line));
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QObject::connect(grid, &QListWidget::itemSelectionChanged, grid, [this, grid] {
    if (!grid->programmatic && OnSelect) OnSelect();
  });
  QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid, [this] {
    if (OnScroll) OnScroll();
  });
}

void TThumbnailGrid::SetItems(const std::vector<std::u16string>& captions) {
  auto* grid = WidgetOf<GridWidget>(*this);
  grid->programmatic = true;
  grid->clear();
  const QIcon empty(Canvas(pictureSide_));
  for (const std::u16string& caption : captions)
    grid->addItem(new QListWidgetItem(empty, ToQString(caption)));
  grid->programmatic = false;
  grid->scrollToTop();
}

int TThumbnailGrid::Count() const { return WidgetOf<QListWidget>(*this)->count(); }

std::u16string TThumbnailGrid::ItemCaption(int index) const {
  const QListWidgetItem* item = WidgetOf<QListWidget>(*this)->item(index);
  return item == nullptr ? std::u16string() : FromQString(item->text());
}

void TThumbnailGrid::SetItemPicture(int index, const TPixels& picture) {
  QListWidgetItem* item = WidgetOf<QListWidget>(*this)->item(index);
  if (item == nullptr) return;
  QImage image;
  // QImage only wraps the caller's bytes, so copy() takes them over before `picture` can go away.
  // The line length is given because these rows are packed: 5 pixels take 15 bytes, where QImage
  // would otherwise expect lines padded to 16.
  if (!picture.Empty())
    image = QImage(picture.Rgb.data(), picture.Width, picture.Height, picture.Width * 3,
                   QImage::Format_RGB888)
                .copy();
  item->setIcon(QIcon(Framed(image, pictureSide_)));
}

void TThumbnailGrid::SetItemFileIcon(int index, const std::string& path) {
  QListWidgetItem* item = WidgetOf<QListWidget>(*this)->item(index);
  if (item == nullptr) return;
  const QFileInfo file(QString::fromLocal8Bit(path.c_str()));
  QIcon icon;
  if (file.exists()) {
    icon = QFileIconProvider().icon(file);
  } else {
    // A name with no file behind it, as an entry inside an archive: the kind its name gives.
    const QMimeType kind =
        QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    // The specific icon wins, then the theme's icon for the broader kind; if neither exists, the
    // plain file icon below is used.
    icon = QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
  }
  if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
  // The icon is asked for at half the side, so on a square of 96 a 48-pixel icon gets a border of
  // 24.
  const int side = pictureSide_ / 2;
  item->setIcon(QIcon(Framed(icon.pixmap(side, side).toImage(), pictureSide_)));
}

TPixels TThumbnailGrid::ItemPicture(int index) const {
  const QListWidgetItem* item = WidgetOf<QListWidget>(*this)->item(index);
  if (item == nullptr) return {};
  const QImage image = item->icon()
                           .pixmap(pictureSide_, pictureSide_)
                           .toImage()
                           .scaled(pictureSide_, pictureSide_)
                           .convertToFormat(QImage::Format_RGB888);
  TPixels pixels{image.width(), image.height(), {}};
  pixels.Rgb.reserve(static_cast<size_t>(image.width()) * image.height() * 3);
  // Copied row by row, because QImage pads each line to a multiple of four bytes: 5 pixels fill 15
  // of 16, and the packed rows of TPixels must not take in the last one.
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    pixels.Rgb.insert(pixels.Rgb.end(), row, row + image.width() * 3);
  }
  return pixels;
}

std::vector<int> TThumbnailGrid::Selected() const {
  const auto* grid = WidgetOf<QListWidget>(*this);
  std::vector<int> items;
  for (int i = 0; i < grid->count(); ++i)
    if (grid->item(i)->isSelected()) items.push_back(i);
  return items;
}

void TThumbnailGrid::SetSelected(const std::vector<int>& items) {
  auto* grid = WidgetOf<GridWidget>(*this);
  grid->programmatic = true;
  grid->clearSelection();
  for (int index : items)
    if (QListWidgetItem* item = grid->item(index)) item->setSelected(true);
  // Makes the first listed item current for the keyboard; without NoUpdate this would replace the
  // selection just made.
  if (!items.empty()) grid->setCurrentRow(items.front(), QItemSelectionModel::NoUpdate);
  grid->programmatic = false;
}

std::vector<int> TThumbnailGrid::ItemsInView() const {
  const auto* grid = WidgetOf<QListWidget>(*this);
  const QRect shown = grid->viewport()->rect();
  std::vector<int> items;
  for (int i = 0; i < grid->count(); ++i)
    if (grid->visualItemRect(grid->item(i)).intersects(shown)) items.push_back(i);
  return items;
}

void TThumbnailGrid::ScrollTo(int index) {
  auto* grid = WidgetOf<QListWidget>(*this);
  if (QListWidgetItem* item = grid->item(index)) grid->scrollToItem(item);
}

void TThumbnailGrid::ClickItem(int index, bool adding) {
  auto* grid = WidgetOf<QListWidget>(*this);
  QListWidgetItem* item = grid->item(index);
  if (item == nullptr) return;
  // Scrolled into view first, so that the click position falls inside the viewport.
  grid->scrollToItem(item);
  const QPointF at = QRectF(grid->visualItemRect(item)).center();
  const QPointF global = grid->viewport()->mapToGlobal(at);
  // With Ctrl a click toggles, so `adding` on an item already selected takes it out.
  // `programmatic` stays down, so OnSelect hears these clicks.
  const Qt::KeyboardModifiers modifiers = adding ? Qt::ControlModifier : Qt::NoModifier;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(grid->viewport(), &event);
  }
}

}  // namespace quillane
