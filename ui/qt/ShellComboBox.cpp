/*
 * Keeps a folder choice in step between an editable combo box and a folder tree. A picked place,
 * an Enter on the typed text or a path set by code ends in ChooseFolder, which stores the path and
 * has the linked tree show it; a choice made in the tree comes back the same way with that last
 * step left out. Paths cross to callers in the file system's own encoding.
 */
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include "NativeControl.h"
#include "ShellControls.h"
#include "ShellFolderWidgets.h"

namespace quillane {
namespace {

QString DesktopPath() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir() && desktop != QDir::homePath())
    return desktop;
  return QDir::homePath();
}

class ShellComboNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  QString Caption() const override { return static_cast<QComboBox*>(widget.data())->currentText(); }
  void SetCaption(const QString& caption) override {
    // Only the text changes here; the chosen path stays until ChooseFolder runs.
    static_cast<QComboBox*>(widget.data())->setEditText(caption);
  }
};

}  // namespace

std::string DesktopFolder() { return QFile::encodeName(DesktopPath()).toStdString(); }

ShellComboWidget::ShellComboWidget(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // DesktopPath() can fall back to the home folder, and findText keeps that from being listed
  // twice.
  for (const QString& place : {DesktopPath(), QDir::homePath(), QDir::rootPath()})
    if (findText(place) < 0) addItem(place);
  connect(this, &QComboBox::activated, this, [this](int index) { ChooseFolder(itemText(index)); });
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { ChooseFolder(TypedPath()); });
}

QString ShellComboWidget::TypedPath() const {
  // A file manager's "copy as path" puts the path in double quotes, which no folder is named
  // with.
  const QString text = currentText();
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
    return text.mid(1, text.size() - 2);
  return text;
}

void ShellComboWidget::ChooseFolder(const QString& path, bool fromTree) {
  path_ = path;
  setEditText(path);
  if (!fromTree && tree_ != nullptr) tree_->SelectFolder(path);
}

void ShellComboWidget::FolderRenamed(const QString& oldPath, const QString& newPath) {
  // The added slash keeps siblings out: renaming /a/b to /a/c turns /a/b/d into /a/c/d and leaves
  // /a/bc alone.
  if (path_ == oldPath || path_.startsWith(oldPath + '/'))
    ChooseFolder(newPath + path_.mid(oldPath.size()), true);
}

TShellComboBox::TShellComboBox(TWinControl* parent)
    : TControl(parent, new ShellComboNative(new ShellComboWidget(ClientWidgetOf(parent))), true) {}

void TShellComboBox::SetShellTreeView(TShellTreeView* tree) {
  auto* combo = WidgetOf<ShellComboWidget>(*this);
  auto* treeWidget = WidgetOf<ShellTreeWidget>(*tree);
  // Each side holds a plain pointer to the other, so both must be set for choices to travel in
  // both directions.
  combo->SetTreeView(treeWidget);
  treeWidget->SetComboBox(combo);
}

std::string TShellComboBox::Path() const {
  return QFile::encodeName(WidgetOf<ShellComboWidget>(*this)->Path()).toStdString();
}

void TShellComboBox::SetPath(const std::string& path) {
  WidgetOf<ShellComboWidget>(*this)->ChooseFolder(
      QFile::decodeName(QByteArray::fromStdString(path)));
}

std::u16string TShellComboBox::Text() const { return Caption(); }

std::string TShellComboBox::TypedPath() const {
  return QFile::encodeName(WidgetOf<ShellComboWidget>(*this)->TypedPath()).toStdString();
}

void TShellComboBox::SetText(std::u16string_view text) { SetCaption(text); }

}  // namespace quillane
