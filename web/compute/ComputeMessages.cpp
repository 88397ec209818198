/*
 * Carries an error between the computation's worker and the page as a number. ErrorKind turns a
 * caught exception into its kind on one side, and Raise turns that kind back into an exception on
 * the other. An exception without a kind of its own becomes Other, and then only its text
 * survives.
 */
#include "web/compute/ComputeMessages.h"

#include <new>

#include "integration/RectangleIntegral.h"
#include "runtime/Exceptions.h"

namespace compute {

TError ErrorKind(const std::exception_ptr& error) {
  try {
    // An exception_ptr gives no access to its type except by rethrowing; it must not be null here.
    std::rethrow_exception(error);
  } catch (const EInvalidOp&) {
    return TError::InvalidOp;
  } catch (const EZeroDivide&) {
    return TError::ZeroDivide;
  } catch (const EOverflow&) {
    return TError::Overflow;
  } catch (const EInvalidAccuracy&) {
    return TError::InvalidAccuracy;
  } catch (const EAccuracyUnreachable&) {
    return TError::AccuracyUnreachable;
  } catch (const std::bad_alloc&) {
    return TError::OutOfMemory;
  } catch (...) {
    return TError::Other;
  }
}

void Raise(TError kind, const std::string& message) {
  switch (kind) {
    case TError::InvalidOp:
      throw EInvalidOp();
    case TError::ZeroDivide:
      throw EZeroDivide();
    case TError::Overflow:
      throw EOverflow();
    case TError::InvalidAccuracy:
      throw EInvalidAccuracy();
    case TError::AccuracyUnreachable:
      throw EAccuracyUnreachable();
    case TError::OutOfMemory:
      throw std::bad_alloc();
    case TError::Other:
      break;
  }
  // Other ends up here, as would a number outside the enum, so the function cannot return.
  throw Exception(message);
}

}  // namespace compute
