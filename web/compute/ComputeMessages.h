#pragma once

// What the computation's worker and the page say to each other, on both sides.
#include <exception>
#include <string>

namespace compute {

// A message's first number; compute-client.js and compute-worker.js have the same.
enum class TReport { PassDone = 1, Progress = 2, Result = 3, Failed = 4 };

// The error a computation ended with, by kind, so that the page raises the same class.
enum class TError {
  Other = 0,
  InvalidOp = 1,
  ZeroDivide = 2,
  Overflow = 3,
  InvalidAccuracy = 4,
  AccuracyUnreachable = 5,
  OutOfMemory = 6,
};

TError ErrorKind(const std::exception_ptr& error);
// Raises the error of `kind`; Other carries `message`, the text the user is shown.
[[noreturn]] void Raise(TError kind, const std::string& message);

}  // namespace compute
