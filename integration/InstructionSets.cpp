/*
 * Asks the processor which of the compiled variants it can run and keeps the widest, so that
 * callers choosing a variant at load time all get the same answer.
 */
#include "integration/InstructionSets.h"

bool Supports(TInstructionSet set) {
#if defined(__x86_64__)
  __builtin_cpu_init();  // before the first use, which may come from a static initializer
  switch (set) {
    case TInstructionSet::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("fma");
    case TInstructionSet::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case TInstructionSet::Baseline:
      return true;
  }
  return false;
#else
  return set == TInstructionSet::Baseline;
#endif
}

TInstructionSet WidestInstructionSet() {
  // Tried from the widest down; a static local is initialized once, on the first call, even with
  // several threads calling.
  static const TInstructionSet widest = Supports(TInstructionSet::Avx512) ? TInstructionSet::Avx512
                                        : Supports(TInstructionSet::Avx2)
                                            ? TInstructionSet::Avx2
                                            : TInstructionSet::Baseline;
  return widest;
}
