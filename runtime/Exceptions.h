#pragma once

#include <exception>
#include <string>

// The program's error objects. Every error carries the text the user is shown; the window's
// default error report displays Message() and abandons the command that raised it.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// 0/0, or an operation on an operand that is not a number.
class EInvalidOp : public Exception {
 public:
  EInvalidOp();
};

class EZeroDivide : public Exception {
 public:
  EZeroDivide();
};

// A value beyond the range of a double.
class EOverflow : public Exception {
 public:
  EOverflow();
};

// A command stopped on purpose (the user cancelled); reported to nobody.
class EAbort : public Exception {
 public:
  EAbort();
};

// The text the user is shown for an error: an Exception's message, "Out of memory" for a
// failed allocation, a standard error's own text, or "Unknown error".
std::string ErrorMessage(const std::exception_ptr& error);
