#include "widgets/StartValues.h"

// The desktop programs: opened with no values, and they keep none.
void OpenStartValues(std::function<void(const TStartValues&)> /*open*/) {}

void KeepStartValues(const TStartValues& /*values*/) {}
