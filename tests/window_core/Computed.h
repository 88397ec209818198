#pragma once

#include "integration/PassLog.h"

// The record of one computation as it ended, an error included.
inline TPassRecord Computed(TIntegrand f, double lower, double upper, double accuracy) {
  TPassLog log;
  try {
    LoggedRectangleIntegral(log, f, lower, upper, accuracy);
  } catch (const Exception&) {
    // the record says how it ended
  }
  return log.Snapshot();
}
