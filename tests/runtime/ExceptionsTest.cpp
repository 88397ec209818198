#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

// The floating-point errors carry the messages users see in the error box.
TEST(Exceptions, FloatingPointMessages) {
  const std::pair<std::function<void()>, const char*> rows[] = {
      {[] { throw EInvalidOp(); }, "Invalid floating point operation"},
      {[] { throw EZeroDivide(); }, "Floating point division by zero"},
      {[] { throw EOverflow(); }, "Floating point overflow"},
  };
  for (const auto& [raise, message] : rows) {
    try {
      raise();
      FAIL() << "nothing raised for " << message;
    } catch (const Exception& e) {  // caught through the base, as the error report does
      EXPECT_EQ(e.Message(), message);
      EXPECT_STREQ(e.what(), message);
    }
  }
}
