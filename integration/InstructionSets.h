#pragma once

// The instruction sets the per-instruction-set variants of the fast cosine and sine
// (FastTrig.cpp) and of the sums at once (BlockSums.cpp) are compiled for, and which of them
// this processor runs: asked once, the one answer for both. Off x86-64 only the baseline.
enum class TInstructionSet {
  Baseline,  // what the target gives by default (SSE2 on x86-64)
  Avx2,      // AVX2 with FMA: 4 lanes
  Avx512,    // AVX-512F with FMA: 8 lanes
};

bool Supports(TInstructionSet set);

// The widest set this processor runs, the one every module picks at load time.
TInstructionSet WidestInstructionSet();
