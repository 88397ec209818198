#include "runtime/Exceptions.h"

// The floating-point messages are the ones users of the platform's run-time library know.
EInvalidOp::EInvalidOp() : Exception("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : Exception("Floating point division by zero") {}
EOverflow::EOverflow() : Exception("Floating point overflow") {}
EAbort::EAbort() : Exception("Operation aborted") {}
