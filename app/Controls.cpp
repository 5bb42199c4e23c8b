/*
 * Provides the Qt widgets the windows are built from, thin layers over labels, text edits, lists
 * and panels. The memo adds text at its end whatever the user is doing in it. The list box keeps
 * its entries twice, as visible rows and as a shared constant vector that is replaced, not
 * changed, so a reader holding a snapshot is unaffected by later updates.
 */
#include "Controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace quillane {

QString ToQString(std::u16string_view text) {
  // The length is passed along, so the view needs no terminating zero; QString makes its own copy.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
  // Plain text keeps a caption with angle brackets from being rendered as markup.
  setTextFormat(Qt::PlainText);
  SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  adjustSize();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release outside the label does not count, so a press can be abandoned by dragging away.
  if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    OnClick();
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Long lines run on to the right, so each hit stays one line.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::AppendLine(const QString& line) {
  // A separate cursor, so the line goes to the end and not to wherever the user left the caret.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // A final empty line is where the next line goes, as in a list of lines.
  if (!cursor.block().text().isEmpty()) cursor.insertBlock();
  cursor.insertText(line);
}

int TMemo::LineCount() const {
  const int blocks = document()->blockCount();
  // An empty document still has one empty block and so counts 0 lines; "a" followed by a line
  // break has two blocks and counts 1.
  return document()->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent), entries_(std::make_shared<const Entries>()) {
  setFrameShape(QFrame::NoFrame);
  setSortingEnabled(false);
}

void TListBox::Clear() {
  clear();
  entries_ = std::make_shared<const Entries>();
}

void TListBox::SetEntries(Entries entries) {
  clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const auto& entry : entries) items << ToQString(entry);
  addItems(items);
  // Moved from only now, since the rows above are built from it.
  entries_ = std::make_shared<const Entries>(std::move(entries));
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (QLabel*& panel : panels_) {
    panel = new QLabel(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(panel);
  }
  panels_[0]->setFixedWidth(300);
  layout->setStretch(1, 1);
}

// There are two panels, so index must be 0 or 1.
void TStatusBar::SetPanelText(int index, const QString& text) { panels_[index]->setText(text); }

QString TStatusBar::PanelText(int index) const { return panels_[index]->text(); }

}  // namespace quillane
