#pragma once

#include <QComboBox>
#include <QFileSystemModel>
#include <QTreeView>

namespace quillane {

class TShellComboBox;

// The folder tree of the file system: folders only, hidden ones included.
class TShellTreeView : public QTreeView {
 public:
  explicit TShellTreeView(QWidget* parent);
  void SetComboBox(TShellComboBox* combo) { combo_ = combo; }
  // Shows and selects the folder, opening its ancestors.
  void SelectFolder(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FolderChosen(const QModelIndex& index);

  QFileSystemModel model_;
  TShellComboBox* combo_ = nullptr;
  QMetaObject::Connection followChosen_;
};

// The chosen folder, with a drop-down of well-known places; a typed path is chosen with Enter.
class TShellComboBox : public QComboBox {
 public:
  explicit TShellComboBox(QWidget* parent);
  void SetTreeView(TShellTreeView* tree) { tree_ = tree; }
  // The file-system path of the chosen folder; empty when none is chosen.
  QString Path() const { return path_; }
  // Chooses a folder; `fromTree` keeps the tree from being asked to select it again.
  void ChooseFolder(const QString& path, bool fromTree = false);

 private:
  QString path_;
  TShellTreeView* tree_ = nullptr;
};

// The user's desktop folder, or the home folder when there is no desktop.
QString DesktopFolder();

}  // namespace quillane
