/*
 * Shows radio buttons in a titled frame, with a Qt button group keeping the choice. The
 * constructor makes the button group and the column layout as children of the frame, and later
 * calls find them there again. SetItems numbers the buttons from 0, which lets ItemIndex and
 * SetItemIndex use button ids as item positions.
 */
#include "widgets/TRadioGroup.h"

#include <QButtonGroup>
#include <QVBoxLayout>

#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace {

QButtonGroup* Buttons(const TRadioGroup& group) {
  return QtWidget(group)->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TRadioGroup::TRadioGroup(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QGroupBox(QtWidget(parent)))), form_(parent) {
  auto* group = new QButtonGroup(QtWidget(*this));
  group->setExclusive(true);
  new QVBoxLayout(QtWidget(*this));
}

// The buttons are children of the frame and go with it.
TRadioGroup::~TRadioGroup() = default;

std::string TRadioGroup::Caption() const {
  return QtWidget(*this)->title().toStdString();
}

void TRadioGroup::SetCaption(std::string_view caption) {
  QtWidget(*this)->setTitle(ToQString(caption));
}

void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
}

std::vector<std::string> TRadioGroup::Items() const {
  std::vector<std::string> items;
  for (QAbstractButton* button : Buttons(*this)->buttons())
    items.push_back(button->text().toStdString());
  return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  QButtonGroup* group = Buttons(*this);
  // buttons() returns a list of its own, so removing and deleting buttons does not upset the loop.
  for (QAbstractButton* button : group->buttons()) {
    group->removeButton(button);
    delete button;
  }
  items_.clear();
  auto* column = static_cast<QVBoxLayout*>(QtWidget(*this)->layout());
  int id = 0;
  for (const std::string& item : items) {
    auto* button = new QRadioButton(ToQString(item), QtWidget(*this));
    // Three items get the ids 0, 1 and 2; none is checked yet, so ItemIndex gives -1 until a
    // choice is made.
    group->addButton(button, id++);
    items_.push_back(ToHandle(button));
    // Equal shares spread the items over the frame's height.
    column->addWidget(button, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

int TRadioGroup::ItemIndex() const {
  return Buttons(*this)->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  CheckIndex(index);
  QButtonGroup* group = Buttons(*this);
  if (index >= 0) {
    group->button(index)->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  // Restored so that checking one button again unchecks the previous one; with nothing checked,
  // ItemIndex now returns -1.
  group->setExclusive(true);
}
