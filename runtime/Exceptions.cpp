/*
 * Sets the fixed error messages and turns a captured exception into text by rethrowing it into a
 * chain of handlers.
 */
#include "runtime/Exceptions.h"

#include <new>

// The floating-point messages are the ones users of the platform's run-time library know.
EInvalidOp::EInvalidOp() : Exception("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : Exception("Floating point division by zero") {}
EOverflow::EOverflow() : Exception("Floating point overflow") {}
EAbort::EAbort() : Exception("Operation aborted") {}

std::string ErrorMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    // Exception and std::bad_alloc both derive from std::exception, so this handler must stay
    // below theirs.
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}
