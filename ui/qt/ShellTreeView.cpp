#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>

#include "NativeControl.h"
#include "ShellControls.h"
#include "ShellFolderWidgets.h"

namespace quillane {

ShellTreeWidget::ShellTreeWidget(QWidget* parent) : QTreeView(parent) {
  model_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  model_.setOption(QFileSystemModel::DontWatchForChanges);
  model_.setReadOnly(false);  // a folder's label can be edited in place, renaming it
  model_.setRootPath(QDir::rootPath());
  // A listing read before a folder was made takes the folder's row away again, and the view
  // then makes a neighbour current: no choice of the user's. Connected before the view is,
  // so that the flag is up while it moves.
  connect(&model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this] { removingRows_ = true; });
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] {
    removingRows_ = false;
    // The chosen folder is shown again once the model has it back.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (combo_ != nullptr && combo_->Path() != CurrentPath()) SelectFolder(combo_->Path());
        },
        Qt::QueuedConnection);
  });
  setModel(&model_);
  for (int column = 1; column < model_.columnCount(); ++column) hideColumn(column);
  header()->hide();
  setAutoFillBackground(true);
  // Renaming is asked for (F2 or the context menu): a click on the chosen folder, which chooses
  // it again, must not open a box that renames the real folder.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FolderMadeCurrent(current); });
  // A click on the current folder chooses it again, after a typed path chose another.
  connect(this, &QTreeView::clicked, this, &ShellTreeWidget::FolderMadeCurrent);
  connect(&model_, &QFileSystemModel::fileRenamed, this,
          [this](const QString& folder, const QString& oldName, const QString& newName) {
            if (combo_ != nullptr)
              combo_->FolderRenamed(QDir(folder).filePath(oldName), QDir(folder).filePath(newName));
          });
}

void ShellTreeWidget::SelectFolder(const QString& path) {
  const QModelIndex index = model_.index(path);
  if (!index.isValid()) return;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    expand(parent);
  selecting_ = true;
  setCurrentIndex(index);
  selecting_ = false;
  scrollTo(index);
  FollowCurrent();
}

void ShellTreeWidget::FollowCurrent() {
  // Folders are read in the background: the rows above the current one arrive later.
  disconnect(followChosen_);
  followChosen_ = connect(&model_, &QAbstractItemModel::layoutChanged, this,
                          [this] { scrollTo(currentIndex()); });
}

QString ShellTreeWidget::CurrentPath() const {
  return currentIndex().isValid() ? model_.filePath(currentIndex()) : QString();
}

std::unique_ptr<QMenu> ShellTreeWidget::Menu() {
  auto menu = std::make_unique<QMenu>();
  QAction* rename = menu->addAction(QStringLiteral("重命名(&M)"));
  // The top of the file system has no name to change.
  const QModelIndex current = currentIndex();
  rename->setEnabled(current.isValid() && current.parent().isValid());
  connect(rename, &QAction::triggered, this, [this] { edit(currentIndex()); });
  return menu;
}

void ShellTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
  Menu()->exec(event->globalPos());
}

void ShellTreeWidget::keyPressEvent(QKeyEvent* event) {
  disconnect(followChosen_);  // once the user moves around, the view is theirs
  QTreeView::keyPressEvent(event);
}

void ShellTreeWidget::mousePressEvent(QMouseEvent* event) {
  disconnect(followChosen_);
  // A right click makes the folder under the mouse current, as a left click does.
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) setCurrentIndex(index);
  }
  QTreeView::mousePressEvent(event);
}

void ShellTreeWidget::FolderMadeCurrent(const QModelIndex& index) {
  if (!selecting_ && !removingRows_ && combo_ != nullptr && index.isValid())
    combo_->ChooseFolder(model_.filePath(index), true);
}

TShellTreeView::TShellTreeView(TWinControl* parent)
    : TControl(parent, new TNativeControl(new ShellTreeWidget(ClientWidgetOf(parent))), true) {}

std::string TShellTreeView::Path() const {
  return QFile::encodeName(WidgetOf<ShellTreeWidget>(*this)->CurrentPath()).toStdString();
}

void TShellTreeView::EditLabel(std::u16string_view label) {
  auto* tree = WidgetOf<ShellTreeWidget>(*this);
  tree->edit(tree->currentIndex());
  auto* editor = tree->viewport()->findChild<QLineEdit*>();
  if (editor == nullptr) return;
  editor->setText(ToQString(label));
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &key);
  }
  // The delegate commits the edit through a queued call: make it now.
  QCoreApplication::sendPostedEvents(tree->itemDelegate(), QEvent::MetaCall);
}

bool TShellTreeView::EditingLabel() const { return WidgetOf<ShellTreeWidget>(*this)->Editing(); }

void TShellTreeView::CancelLabelEdit() {
  auto* editor = WidgetOf<ShellTreeWidget>(*this)->viewport()->findChild<QLineEdit*>();
  if (editor == nullptr) return;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &key);
}

void TShellTreeView::ClickCurrentFolder() {
  auto* tree = WidgetOf<ShellTreeWidget>(*this);
  const QPointF at = tree->visualRect(tree->currentIndex()).center();
  const QPointF global = tree->viewport()->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const bool down = type == QEvent::MouseButtonPress;
    QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &event);
  }
}

namespace {

// An item's caption as the user reads it: without its access key.
std::u16string PlainCaption(const QAction& action) {
  QString caption = action.text();
  caption.remove(QRegularExpression("\\(&.\\)$"));
  caption.remove('&');
  return FromQString(caption);
}

}  // namespace

std::vector<TMenuItem> TShellTreeView::ContextMenu() {
  std::vector<TMenuItem> items;
  const std::unique_ptr<QMenu> menu = WidgetOf<ShellTreeWidget>(*this)->Menu();
  for (const QAction* action : menu->actions())
    items.push_back({PlainCaption(*action), action->isEnabled(), {}});
  return items;
}

void TShellTreeView::ChooseFromContextMenu(std::u16string_view caption) {
  const std::unique_ptr<QMenu> menu = WidgetOf<ShellTreeWidget>(*this)->Menu();
  for (QAction* action : menu->actions())
    if (action->isEnabled() && PlainCaption(*action) == caption) return action->trigger();
}

void TShellTreeView::SetIndent(int pixels) {
  WidgetOf<ShellTreeWidget>(*this)->setIndentation(pixels);
}

bool TShellTreeView::ShowRoot() const {
  return WidgetOf<ShellTreeWidget>(*this)->rootIsDecorated();
}

void TShellTreeView::SetShowRoot(bool show) {
  WidgetOf<ShellTreeWidget>(*this)->setRootIsDecorated(show);
}

}  // namespace quillane
