/*
 * A folder tree and an editable drop-down that keep each other on the same folder. A click in the
 * tree goes through FolderChosen to ChooseFolder with fromTree set and ends there; a path picked
 * or typed in the drop-down goes to ChooseFolder and on to SelectFolder. Until the two have been
 * given to each other, their pointers are null and the step across is skipped.
 */
#include "ShellFolderPicker.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardPaths>

namespace quillane {

QString DesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // The system may name a desktop folder that does not exist, so the name alone is not enough.
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir() && desktop != QDir::homePath()) return desktop;
  return QDir::homePath();
}

TShellTreeView::TShellTreeView(QWidget* parent) : QTreeView(parent) {
  model_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  model_.setOption(QFileSystemModel::DontWatchForChanges);
  model_.setReadOnly(false);  // a folder's label can be edited in place, renaming it
  model_.setRootPath(QDir::rootPath());
  setModel(&model_);
  for (int column = 1; column < model_.columnCount(); ++column) hideColumn(column);
  header()->hide();
  setIndentation(19);
  setRootIsDecorated(true);
  setAutoFillBackground(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Folders are read in the background: keep the chosen one in view as its parents arrive.
  followChosen_ = connect(&model_, &QAbstractItemModel::layoutChanged, this,
                          [this] { scrollTo(currentIndex()); });
  connect(this, &QTreeView::clicked, this, &TShellTreeView::FolderChosen);
  connect(this, &QTreeView::activated, this, &TShellTreeView::FolderChosen);
}

void TShellTreeView::SelectFolder(const QString& path) {
  const QModelIndex index = model_.index(path);
  if (!index.isValid()) return;
  // Only clicked and activated lead to FolderChosen, so making the folder current here does not
  // call back into the drop-down.
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) expand(parent);
  setCurrentIndex(index);
  scrollTo(index);
}

void TShellTreeView::keyPressEvent(QKeyEvent* event) {
  disconnect(followChosen_);  // once the user moves around, the view is theirs
  QTreeView::keyPressEvent(event);
}

void TShellTreeView::mousePressEvent(QMouseEvent* event) {
  disconnect(followChosen_);
  // A right click selects the folder under the mouse, as a left click does.
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      setCurrentIndex(index);
      // Qt emits clicked for the left button only, so a right click has to report its folder
      // itself.
      FolderChosen(index);
    }
  }
  QTreeView::mousePressEvent(event);
}

void TShellTreeView::FolderChosen(const QModelIndex& index) {
  if (combo_ != nullptr && index.isValid()) combo_->ChooseFolder(model_.filePath(index), true);
}

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Without a desktop, DesktopFolder() is the home folder too; findText then keeps the list to two
  // entries, home and root.
  for (const QString& place : {DesktopFolder(), QDir::homePath(), QDir::rootPath()})
    if (findText(place) < 0) addItem(place);
  connect(this, &QComboBox::activated, this, [this](int index) { ChooseFolder(itemText(index)); });
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { ChooseFolder(currentText()); });
}

void TShellComboBox::ChooseFolder(const QString& path, bool fromTree) {
  // The path is kept as given, even if the tree's model does not know it; SelectFolder then leaves
  // the tree where it was.
  path_ = path;
  setEditText(path);
  if (!fromTree && tree_ != nullptr) tree_->SelectFolder(path);
}

}  // namespace quillane
