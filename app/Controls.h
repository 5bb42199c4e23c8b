#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillane {

using TButton = QPushButton;

// A label that sizes itself to its text and can take a click handler.
class TLabel : public QLabel {
 public:
  TLabel(const QString& caption, QWidget* parent);
  void SetCaption(const QString& caption);
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The results memo: the program only appends lines; the user may edit freely.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);
  void AppendLine(const QString& line);
  // Lines held now, a final empty line not counted.
  int LineCount() const;
};

// The list box that holds the signature list, in file order, unsorted.
class TListBox : public QListWidget {
 public:
  using Entries = std::vector<std::u16string>;
  explicit TListBox(QWidget* parent);
  void Clear();
  void SetEntries(Entries entries);
  int Count() const { return static_cast<int>(entries_->size()); }
  // The entries as they stand now; later changes of the list do not affect a taken copy.
  std::shared_ptr<const Entries> Snapshot() const { return entries_; }

 private:
  std::shared_ptr<const Entries> entries_;
};

// A status bar of two text panels: the first 300 pixels wide, the second to the right edge.
class TStatusBar : public QWidget {
 public:
  explicit TStatusBar(QWidget* parent);
  void SetPanelText(int index, const QString& text);
  QString PanelText(int index) const;

 private:
  QLabel* panels_[2];
};

QString ToQString(std::u16string_view text);

}  // namespace quillane
