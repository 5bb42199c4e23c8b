#pragma once

#include <QWidget>

namespace quillane {

// A top-level window of fixed size whose closing follows the application's ending rules:
// during a running command it stays shown and served until the command has returned.
class TForm : public QWidget {
 public:
  explicit TForm(QWidget* parent = nullptr);
  void Close() { close(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool centred_ = false;
};

}  // namespace quillane
