/*
 * Guards item indexes: with 3 items, -1 to 2 pass, while -2 and 3 throw.
 */
#include "widgets/TRadioGroup.h"

#include <stdexcept>

void TRadioGroup::CheckIndex(int index) const {
  if (index < -1 || index >= ItemCount()) {
    throw std::out_of_range(Name() + ": item index " + std::to_string(index) + " is outside the " +
                            std::to_string(ItemCount()) + " items");
  }
}
