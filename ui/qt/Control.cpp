/*
 * Implements what the controls share on top of their Qt widgets: text and font conversion,
 * geometry, visibility, focus, cursor and simulated clicks. A control registers itself with its
 * parent when built, and its state is then read from and written to the widget itself. Captions go
 * through the native part instead, since each kind of widget may keep its caption elsewhere.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include "NativeControl.h"

namespace quillane {

// Copies by length, so the view needs no terminating zero.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

// Qt tries the families in order, so the font's own names come before the fallbacks.
QFont QtFont(const TFont& font) {
  QStringList faces;
  for (const std::u16string& name : font.Names) faces << ToQString(name);
  // Noto CJK, which Debian provides, stands in where the Chinese faces are not installed.
  faces << "Noto Serif CJK SC"
        << "Noto Sans CJK SC";
  QFont result;
  result.setFamilies(faces);
  result.setPixelSize(font.Height);
  return result;
}

// A null control gives a null widget, which as a Qt parent makes a top-level window.
QWidget* ClientWidgetOf(const TWinControl* control) {
  return control == nullptr ? nullptr : control->Native().widget.data();
}

TControl::TControl(TWinControl* parent, TNativeControl* native, bool tabStop)
    : parent_(parent), native_(native), tabStop_(tabStop) {
  // Controls are listed in the order they are built; searches through Controls rely on each one
  // being here.
  if (parent_ != nullptr) parent_->controls_.push_back(this);
}

TRect TControl::BoundsRect() const {
  const QRect r = native_->widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void TControl::SetBounds(int left, int top, int width, int height) {
  native_->widget->setGeometry(left, top, width, height);
}

void TControl::SetAlign(TAlign align) {
  QWidget* widget = native_->widget;
  // Alignments other than Client change nothing, and a widget without a parent has no area to
  // fill.
  if (align != TAlign::Client || widget->parentWidget() == nullptr) return;
  // Needed at once, as the filter below acts only on later resizes.
  widget->setGeometry(widget->parentWidget()->rect());
  // Keep filling the parent when it is resized, as pages are once their control is laid out.
  struct Follow : QObject {
    QWidget* child;
    // Being the widget's child, the filter is deleted with it, and Qt then drops it from the
    // parent.
    explicit Follow(QWidget* c) : QObject(c), child(c) {
      c->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize && watched == child->parentWidget())
        child->setGeometry(child->parentWidget()->rect());
      // The event is only watched: the parent must still handle its own resize.
      return false;
    }
  };
  new Follow(widget);
}

std::u16string TControl::Caption() const { return FromQString(native_->Caption()); }

void TControl::SetCaption(std::u16string_view caption) { native_->SetCaption(ToQString(caption)); }

void TControl::SetFont(const TFont& font) {
  QWidget* widget = native_->widget;
  widget->setFont(QtFont(font));
  if (font.Color == TColor::Red) widget->setStyleSheet("color: red");
}

TCursor TControl::Cursor() const {
  return native_->widget->cursor().shape() == Qt::PointingHandCursor ? TCursor::HandPoint
                                                                     : TCursor::Default;
}

void TControl::SetCursor(TCursor cursor) {
  native_->widget->setCursor(cursor == TCursor::HandPoint ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor);
}

// Tests the control's own hidden flag, not isVisible, which would be false for a control on a page
// or form that is not showing.
bool TControl::Visible() const { return !native_->widget->isHidden(); }

void TControl::SetVisible(bool visible) { native_->widget->setVisible(visible); }

bool TControl::Enabled() const { return native_->widget->isEnabled(); }

void TControl::SetEnabled(bool enabled) { native_->widget->setEnabled(enabled); }

void TControl::SetFocus() { native_->widget->setFocus(Qt::OtherFocusReason); }

// Sends a press and a release at the widget's centre, so the click takes the same path as the
// user's. sendEvent works at once: handlers have run by the time this returns.
void TControl::MouseClick() {
  QWidget* widget = native_->widget;
  const QPointF centre = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(centre);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The last button argument is the state after the event, so it is empty on release.
    QMouseEvent event(type, centre, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

int TWinControl::ClientWidth() const { return ClientWidgetOf(this)->width(); }

int TWinControl::ClientHeight() const { return ClientWidgetOf(this)->height(); }

}  // namespace quillane
