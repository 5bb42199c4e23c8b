#include "Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "NativeControl.h"

namespace quillane {

TMemo::TMemo(TWinControl* parent)
    : TControl(parent, new TNativeControl(new QPlainTextEdit(ClientWidgetOf(parent))), true) {
  auto* memo = WidgetOf<QPlainTextEdit>(*this);
  // Long lines run on to the right, so each line stays one line.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setTabChangesFocus(true);
}

void TMemo::AppendLine(std::u16string_view line) {
  auto* memo = WidgetOf<QPlainTextEdit>(*this);
  QTextCursor cursor(memo->document());
  cursor.movePosition(QTextCursor::End);
  // A final empty line is where the next line goes, as in a list of lines.
  if (!cursor.block().text().isEmpty()) cursor.insertBlock();
  cursor.insertText(ToQString(line));
  cursor.insertBlock();
  // As the system's edit control does with text put in at the end.
  memo->setTextCursor(cursor);
  memo->ensureCursorVisible();
}

bool TMemo::LineInView(int line) const {
  const auto* memo = WidgetOf<QPlainTextEdit>(*this);
  const QTextBlock block = memo->document()->findBlockByNumber(line);
  if (!block.isValid()) return false;
  const QRect shown = memo->cursorRect(QTextCursor(block));
  return shown.top() >= 0 && shown.bottom() < memo->viewport()->height();
}

std::vector<std::u16string> TMemo::Lines() const {
  std::vector<std::u16string> lines;
  const QTextDocument* document = WidgetOf<QPlainTextEdit>(*this)->document();
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
    lines.push_back(FromQString(block.text()));
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

int TMemo::LineCount() const {
  const QTextDocument* document = WidgetOf<QPlainTextEdit>(*this)->document();
  const int blocks = document->blockCount();
  return document->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::u16string TMemo::Text() const {
  return FromQString(WidgetOf<QPlainTextEdit>(*this)->toPlainText());
}

void TMemo::SetText(std::u16string_view text) {
  WidgetOf<QPlainTextEdit>(*this)->setPlainText(ToQString(text));
}

bool TMemo::ReadOnly() const { return WidgetOf<QPlainTextEdit>(*this)->isReadOnly(); }

bool TMemo::WordWrap() const {
  return WidgetOf<QPlainTextEdit>(*this)->lineWrapMode() != QPlainTextEdit::NoWrap;
}

bool TMemo::BreaksLine(char16_t c) {
  // Qt's text document ends a block at these, and U+2028 ends a line within one; U+FDD0 and
  // U+FDD1 are its marks for the start and end of a frame.
  switch (c) {
    case u'\n':
    case u'\r':
    case u'\u2028':
    case u'\u2029':
    case u'\uFDD0':
    case u'\uFDD1':
      return true;
    default:
      return false;
  }
}

}  // namespace quillane
