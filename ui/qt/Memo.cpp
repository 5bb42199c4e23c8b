#include "Memo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "NativeControl.h"

namespace quillane {
namespace {

// The memo's own edit menu, with the program's items for the line under the mouse after it.
class MemoWidget : public QPlainTextEdit {
 public:
  MemoWidget(QWidget* parent, TMemo& owner) : QPlainTextEdit(parent), owner_(owner) {}

  std::unique_ptr<QMenu> MenuFor(int line) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    std::vector<TMenuItem> items =
        owner_.OnLineMenu ? owner_.OnLineMenu(line) : std::vector<TMenuItem>();
    if (!items.empty()) menu->addSeparator();
    for (TMenuItem& item : items) {
      QAction* action = menu->addAction(ToQString(item.Caption));
      action->setEnabled(item.Enabled);
      if (item.OnClick)
        QObject::connect(action, &QAction::triggered, action, std::move(item.OnClick));
    }
    return menu;
  }
  int LineAt(const QPoint& point) const { return cursorForPosition(point).blockNumber(); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    const int line = event->reason() == QContextMenuEvent::Mouse ? LineAt(event->pos())
                                                                 : textCursor().blockNumber();
    MenuFor(line)->exec(event->globalPos());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && owner_.OnLineDoubleClick)
      owner_.OnLineDoubleClick(LineAt(event->position().toPoint()));
  }

 private:
  TMemo& owner_;
};

// An item's caption as the user reads it: without its access key or its shortcut.
std::u16string PlainCaption(const QAction& action) {
  QString caption = action.text().section('\t', 0, 0);
  caption.remove(QRegularExpression("\\(&.\\)$"));
  caption.remove('&');
  return FromQString(caption);
}

}  // namespace

TMemo::TMemo(TWinControl* parent)
    : TControl(parent, new TNativeControl(new MemoWidget(ClientWidgetOf(parent), *this)), true) {
  auto* memo = WidgetOf<QPlainTextEdit>(*this);
  // Long lines run on to the right, so each line stays one line.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setTabChangesFocus(true);
}

void TMemo::AppendLine(std::u16string_view line) {
  auto* memo = WidgetOf<QPlainTextEdit>(*this);
  QTextDocument* document = memo->document();
  // The program's lines are not the user's edits: 撤消 must not take them away, as the
  // system's edit control does not. Like it, the memo then has nothing left to undo.
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  // A final empty line is where the next line goes, as in a list of lines.
  if (!cursor.block().text().isEmpty()) cursor.insertBlock();
  cursor.insertText(ToQString(line));
  cursor.insertBlock();
  document->setUndoRedoEnabled(true);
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

std::vector<TMenuItem> TMemo::ContextMenu(int line) {
  std::vector<TMenuItem> items;
  const std::unique_ptr<QMenu> menu = WidgetOf<MemoWidget>(*this)->MenuFor(line);
  for (const QAction* action : menu->actions())
    items.push_back({action->isSeparator() ? u"" : PlainCaption(*action), action->isEnabled(), {}});
  return items;
}

void TMemo::ChooseFromContextMenu(int line, std::u16string_view caption) {
  const std::unique_ptr<QMenu> menu = WidgetOf<MemoWidget>(*this)->MenuFor(line);
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->isEnabled() && PlainCaption(*action) == caption)
      return action->trigger();
}

void TMemo::DoubleClickLine(int line) {
  auto* memo = WidgetOf<MemoWidget>(*this);
  const QTextBlock block = memo->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  const QPointF at = memo->cursorRect(QTextCursor(block)).center();
  const QPointF global = memo->viewport()->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &event);
  }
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
