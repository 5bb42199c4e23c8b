/*
 * Makes the top-level window and routes its closing, keys and focus to the form. FormWidget
 * overrides Qt's handling and calls back into the TForm that owns it, while the form's methods act
 * on that widget. Shortcuts are caught by an event filter on the application, and Tab is led along
 * the chain of controls. PressKey sends key events through the same handlers, so simulated keys
 * behave as typed ones.
 */
#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "Application.h"
#include "NativeControl.h"
#include "Resources.h"
#include "TabChain.h"

namespace quillane {
namespace {

class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm& owner)
      : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
        owner_(owner) {}

 protected:
  // Closing the main form always asks the program to terminate, but while a command runs the
  // window itself stays open. Other forms just close and call OnClose.
  void closeEvent(QCloseEvent* event) override {
    const bool mainForm = Application != nullptr && Application->MainForm() == &owner_;
    if (mainForm && Application->CommandRunning()) event->ignore();
    if (mainForm) Application->Terminate();
    if (!mainForm && owner_.OnClose) owner_.OnClose();
  }

  void showEvent(QShowEvent* event) override {
    // Centres on the first show only, so a window shown again stays where the user moved it.
    if (!centred_ && screen() != nullptr) {
      centred_ = true;
      const QRect area = screen()->availableGeometry();
      // On a 1920 by 1080 area at the origin the centre is (959, 539); a 400 by 300 window has its
      // own at (199, 149) and goes to (760, 390).
      move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
  }

  // A shortcut's key reaches the form before the focused control, wherever the focus is.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of every object in the application: those for non-widgets and for
    // other windows, such as dialogs, are passed on.
    if (widget == nullptr || widget->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_R && key->modifiers() == Qt::ControlModifier)
      return owner_.RunShortcut(TKey::CtrlR);
    return false;
  }

  // Tab follows the window's own chain, not the order in which Qt made the widgets.
  bool focusNextPrevChild(bool next) override {
    TControl* target = NextInTabChain(owner_, owner_.ActiveControl(), next);
    if (target == nullptr) return QWidget::focusNextPrevChild(next);
    // The focus reason tells the widget it was reached by Tab, upon which a line edit selects its
    // text.
    target->Native().widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  TForm& owner_;
  bool centred_ = false;
};

// Searches the container's controls depth first, going into those that are containers themselves;
// null if none owns exactly this widget.
TControl* ControlOfWidget(const TWinControl& container, const QWidget* widget) {
  for (TControl* control : container.Controls()) {
    if (control->Native().widget == widget) return control;
    if (const auto* inner = dynamic_cast<const TWinControl*>(control))
      if (TControl* found = ControlOfWidget(*inner, widget)) return found;
  }
  return nullptr;
}

}  // namespace

// The widget only stores the reference, as the form is still being built here.
TForm::TForm() : TWinControl(nullptr, new TNativeControl(new FormWidget(*this)), false) {}

TForm::~TForm() = default;

// Sets minimum and maximum size alike, the equality that Resizable tests for.
void TForm::SetClientSize(int width, int height) { Native().widget->setFixedSize(width, height); }

bool TForm::Resizable() const {
  return Native().widget->minimumSize() != Native().widget->maximumSize();
}

bool TForm::HasMinimizeButton() const {
  return Native().widget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

bool TForm::HasMaximizeButton() const {
  return Native().widget->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

void TForm::SetColor(TColor color) {
  if (color != TColor::BtnFace) return;
  Native().widget->setBackgroundRole(QPalette::Button);
  Native().widget->setAutoFillBackground(true);
}

void TForm::SetIcon(const std::vector<std::string>& pictures) {
  QIcon icon;
  for (const std::string& picture : pictures) icon.addFile(ResourcePath(picture));
  Native().widget->setWindowIcon(icon);
}

std::vector<int> TForm::IconSizes() const {
  std::vector<int> sizes;
  for (const QSize& size : Native().widget->windowIcon().availableSizes())
    sizes.push_back(size.width());
  return sizes;
}

void TForm::Show() { Native().widget->show(); }

void TForm::Close() { Native().widget->close(); }

// The focus may sit on an inner part of a control, such as the tab bar of a page control, so the
// search climbs from there through the parents until a widget belongs to a control. Null when
// nothing has the focus or only the form itself is reached.
TControl* TForm::ActiveControl() const {
  for (const QWidget* widget = Native().widget->focusWidget(); widget != nullptr;
       widget = widget->parentWidget())
    if (TControl* control = ControlOfWidget(*this, widget)) return control;
  return nullptr;
}

void TForm::PressKey(TKey key) {
  // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still held.
  static const std::pair<TKey, std::pair<int, Qt::KeyboardModifiers>> kKeys[] = {
      {TKey::Tab, {Qt::Key_Tab, Qt::NoModifier}},
      {TKey::ShiftTab, {Qt::Key_Backtab, Qt::ShiftModifier}},
      {TKey::Enter, {Qt::Key_Return, Qt::NoModifier}},
      {TKey::Up, {Qt::Key_Up, Qt::NoModifier}},
      {TKey::Down, {Qt::Key_Down, Qt::NoModifier}},
      {TKey::Home, {Qt::Key_Home, Qt::NoModifier}},
      {TKey::End, {Qt::Key_End, Qt::NoModifier}},
      {TKey::F2, {Qt::Key_F2, Qt::NoModifier}},
      {TKey::CtrlR, {Qt::Key_R, Qt::ControlModifier}}};
  QWidget* target = Native().widget->focusWidget();
  // With no focused widget the form takes the key, so shortcuts and Tab still work.
  if (target == nullptr) target = Native().widget;
  for (const auto& [layerKey, qtKey] : kKeys) {
    if (layerKey != key) continue;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, qtKey.first, qtKey.second);
      QApplication::sendEvent(target, &event);
    }
  }
}

void TForm::PostCall(std::function<void()> call, int milliseconds) {
  // The widget is the timer's context: if it is destroyed first, the call is dropped.
  QTimer::singleShot(milliseconds, Native().widget, std::move(call));
}

// The form watches the keys of the whole application for those meant for it.
void TForm::SetShortcut(TKey key, std::function<void()> command) {
  // One filter serves all shortcuts, so only the first one installs it.
  if (shortcuts_.empty()) QApplication::instance()->installEventFilter(Native().widget);
  BindShortcut(key, std::move(command));
}

}  // namespace quillane
