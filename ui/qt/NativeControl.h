#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string_view>

#include "Control.h"

namespace quillane {

// A control's Qt widget, and where the kind keeps its caption. The widget is deleted with the
// control, its children first.
class TNativeControl {
 public:
  explicit TNativeControl(QWidget* widget) : widget(widget) {}
  virtual ~TNativeControl() { delete widget.data(); }
  virtual QString Caption() const { return widget->windowTitle(); }
  virtual void SetCaption(const QString& caption) { widget->setWindowTitle(caption); }
  QPointer<QWidget> widget;
};

// The native part of a kind whose caption is its widget's text.
template <typename Widget>
class TTextNative : public TNativeControl {
 public:
  explicit TTextNative(Widget* widget) : TNativeControl(widget) {}
  QString Caption() const override { return static_cast<Widget*>(widget.data())->text(); }
  void SetCaption(const QString& caption) override {
    static_cast<Widget*>(widget.data())->setText(caption);
  }
};

template <typename Widget>
Widget* WidgetOf(const TControl& control) {
  return static_cast<Widget*>(control.Native().widget.data());
}

// The widget that a control's children are placed on.
QWidget* ClientWidgetOf(const TWinControl* control);

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);
QFont QtFont(const TFont& font);

}  // namespace quillane
