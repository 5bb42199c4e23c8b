#pragma once

#include <QComboBox>
#include <QFileSystemModel>
#include <QMenu>
#include <QTreeView>
#include <memory>

namespace quillane {

class ShellComboWidget;

// The folder tree: folders only, hidden ones included. The current folder, however it became
// current, is chosen in the linked combo box.
class ShellTreeWidget : public QTreeView {
 public:
  explicit ShellTreeWidget(QWidget* parent);
  void SetComboBox(ShellComboWidget* combo) { combo_ = combo; }
  // Shows the folder and makes it current, opening its ancestors.
  void SelectFolder(const QString& path);
  QString CurrentPath() const;
  // The context menu over the current folder.
  std::unique_ptr<QMenu> Menu();
  bool Editing() const { return state() == QAbstractItemView::EditingState; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FolderMadeCurrent(const QModelIndex& index);
  // Keeps the current folder in view while its parents are read, until the user moves.
  void FollowCurrent();

  QFileSystemModel model_;
  ShellComboWidget* combo_ = nullptr;
  QMetaObject::Connection followChosen_;
  bool selecting_ = false;     // the combo box is showing its folder here
  bool removingRows_ = false;  // the model is taking rows away
};

// The chosen folder, with a drop-down of well-known places; a typed path is chosen with Enter.
class ShellComboWidget : public QComboBox {
 public:
  explicit ShellComboWidget(QWidget* parent);
  void SetTreeView(ShellTreeWidget* tree) { tree_ = tree; }
  QString Path() const { return path_; }
  // The text in the box as the path Enter chooses.
  QString TypedPath() const;
  // Chooses a folder; `fromTree` keeps the tree from being asked to show it again.
  void ChooseFolder(const QString& path, bool fromTree = false);
  // A folder was renamed: the chosen folder, when it is that one or lies below it, follows.
  void FolderRenamed(const QString& oldPath, const QString& newPath);

 private:
  QString path_;
  ShellTreeWidget* tree_ = nullptr;
};

}  // namespace quillane
