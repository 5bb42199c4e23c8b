/*
 * Wraps a drop-down list whose entries are known by their index. The widget keeps both items and
 * choice, and a user's pick calls OnChange.
 */
#include "ComboBox.h"

#include <QComboBox>

#include "NativeControl.h"

namespace quillane {

TComboBox::TComboBox(TWinControl* parent)
    : TControl(parent, new TNativeControl(new QComboBox(ClientWidgetOf(parent))), true) {
  auto* combo = WidgetOf<QComboBox>(*this);
  // Only a choice by the user: the program's own SetItemIndex stays quiet.
  QObject::connect(combo, &QComboBox::activated, combo, [this] {
    if (OnChange) OnChange();
  });
}

void TComboBox::SetItems(const std::vector<std::u16string>& items) {
  auto* combo = WidgetOf<QComboBox>(*this);
  // Drops the old choice too; the first item added then becomes the current one.
  combo->clear();
  for (const std::u16string& item : items) combo->addItem(ToQString(item));
}

int TComboBox::ItemIndex() const { return WidgetOf<QComboBox>(*this)->currentIndex(); }

void TComboBox::SetItemIndex(int index) { WidgetOf<QComboBox>(*this)->setCurrentIndex(index); }

// Acts as a user's pick: setCurrentIndex does not emit activated, so it is emitted here to reach
// OnChange.
void TComboBox::Choose(int index) {
  auto* combo = WidgetOf<QComboBox>(*this);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

}  // namespace quillane
