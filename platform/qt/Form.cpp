/*
 * Centres a window on its screen the first time it is shown, and turns closing the main form into
 * ending the application.
 */
#include "Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "Application.h"

namespace quillane {

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {}

void TForm::closeEvent(QCloseEvent* event) {
  const bool mainForm = Application != nullptr && Application->MainForm() == this;
  // Ignoring the event keeps the window visible; Terminate then records the request, which takes
  // effect once the command depth is back to zero.
  if (mainForm && Application->CommandRunning()) event->ignore();
  if (mainForm) Application->Terminate();
}

void TForm::showEvent(QShowEvent* event) {
  if (!centred_ && screen() != nullptr) {
    centred_ = true;
    const QRect area = screen()->availableGeometry();
    move(area.center() - rect().center());
  }
  QWidget::showEvent(event);
}

}  // namespace quillane
