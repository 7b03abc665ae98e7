#pragma once
// The condition test of Bcc, DBcc and Scc, on the flag bytes as they stand.

#include <array>
#include <cstdint>

#include "simulator/core/cpu.h"

// The 4-bit condition field, bits 8 to 11 of the instruction word.
enum ConditionCode : uint8_t {
  CC_T = 0,
  CC_F,
  CC_HI,
  CC_LS,
  CC_CC,
  CC_CS,
  CC_NE,
  CC_EQ,
  CC_VC,
  CC_VS,
  CC_PL,
  CC_MI,
  CC_GE,
  CC_LT,
  CC_GT,
  CC_LE,
};

constexpr bool ConditionHolds(uint8_t code, bool n, bool z, bool v, bool c) {
  switch (code) {
    case CC_T: return true;
    case CC_F: return false;
    case CC_HI: return !c && !z;
    case CC_LS: return c || z;
    case CC_CC: return !c;
    case CC_CS: return c;
    case CC_NE: return !z;
    case CC_EQ: return z;
    case CC_VC: return !v;
    case CC_VS: return v;
    case CC_PL: return !n;
    case CC_MI: return n;
    case CC_GE: return n == v;
    case CC_LT: return n != v;
    case CC_GT: return !z && n == v;
    case CC_LE: return z || n != v;
    default: return false;
  }
}

// Per condition, bit NZVC (N the highest) set when the condition holds on
// those flags: the test on the hot path is one lookup and one shift.
inline constexpr std::array<uint16_t, 16> CONDITION_TRUTH = [] {
  std::array<uint16_t, 16> truth{};
  for (uint8_t code = 0; code < 16; ++code)
    for (unsigned nzvc = 0; nzvc < 16; ++nzvc)
      if (ConditionHolds(code, nzvc & 8, nzvc & 4, nzvc & 2, nzvc & 1))
        truth[code] = static_cast<uint16_t>(truth[code] | 1u << nzvc);
  return truth;
}();

// 1 when the condition holds on the current flags, else 0; codes above 15 give 0.
inline int CpuTestCondition(uint8_t code) {
  if (code > 15) return 0;
  const unsigned nzvc = CpuFlags.n << 3 | CpuFlags.z << 2 | CpuFlags.v << 1 | CpuFlags.c;
  return CONDITION_TRUTH[code] >> nzvc & 1;
}

// The same test for a condition fixed when the handler is compiled: it
// reduces to the one or two flags the condition reads.
template <uint8_t CODE>
[[gnu::always_inline]] inline bool CpuConditionHolds() {
  return ConditionHolds(CODE, CpuFlags.n, CpuFlags.z, CpuFlags.v, CpuFlags.c);
}
