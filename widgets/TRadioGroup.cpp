#include "widgets/TRadioGroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "widgets/QtText.h"

TRadioGroup::TRadioGroup(std::string name, QWidget* parent)
    : TControl(std::move(name), new QGroupBox(parent)), group_(new QButtonGroup(Widget())) {
  group_->setExclusive(true);
  new QVBoxLayout(Widget());
}

QGroupBox* TRadioGroup::Widget() const {
  return static_cast<QGroupBox*>(TControl::Widget());
}

std::string TRadioGroup::Caption() const {
  return Widget()->title().toStdString();
}

void TRadioGroup::SetCaption(std::string_view caption) {
  Widget()->setTitle(ToQString(caption));
}

std::vector<std::string> TRadioGroup::Items() const {
  std::vector<std::string> items;
  for (QAbstractButton* button : group_->buttons()) items.push_back(button->text().toStdString());
  return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  for (QAbstractButton* button : group_->buttons()) {
    group_->removeButton(button);
    delete button;
  }
  auto* column = static_cast<QVBoxLayout*>(Widget()->layout());
  int id = 0;
  for (const std::string& item : items) {
    auto* button = new QRadioButton(ToQString(item), Widget());
    group_->addButton(button, id++);
    // Equal shares spread the items over the frame's height.
    column->addWidget(button, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  const int count = static_cast<int>(group_->buttons().size());
  if (index < -1 || index >= count) {
    throw std::out_of_range(Name() + ": item index " + std::to_string(index) + " is outside the " +
                            std::to_string(count) + " items");
  }
  if (index >= 0) {
    group_->button(index)->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  group_->setExclusive(false);
  for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
  group_->setExclusive(true);
}

QRadioButton* TRadioGroup::ItemButton(int index) const {
  return static_cast<QRadioButton*>(group_->button(index));
}
