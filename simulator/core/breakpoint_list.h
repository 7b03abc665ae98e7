#pragma once
// The breakpoint records and their lookups.

#include <cstdint>

constexpr uint16_t BREAKPOINT_OPCODE = 0x4848;

// The words served by the breakpoint handler.
constexpr bool IsBreakpointWord(uint16_t word) { return (word & 0xFFF8) == BREAKPOINT_OPCODE; }

enum BpFlags : uint8_t {
  BP_ONE_SHOT = 0x01,  // removed once hit
  BP_INTERNAL = 0x02,  // Step Over's hidden breakpoint: not listed, replaced silently
};

enum BpOperand : int32_t {
  BP_OPERAND_D0 = 0,  // to 7: D0 to D7
  BP_OPERAND_A0 = 8,  // to 15: A0 to A7
  BP_OPERAND_C = 16,
  BP_OPERAND_V = 17,
  BP_OPERAND_N = 18,
  BP_OPERAND_Z = 19,
  BP_OPERAND_X = 20,
};

enum BpRelation : int32_t {
  BP_EQUAL = 0,
  BP_NOT_EQUAL = 1,
  BP_GREATER = 2,
  BP_LESS = 3,
  BP_GREATER_EQUAL = 4,
  BP_LESS_EQUAL = 5,
  BP_FLAG_SET = 6,
  BP_FLAG_CLEAR = 7,
};

enum BpSize : int32_t { BP_SIZE_BYTE = 0, BP_SIZE_WORD = 1, BP_SIZE_LONG = 2 };

enum BpStateValue : int32_t {
  BP_STATE_NORMAL = 0,
  BP_STATE_STOPPED = 1,  // the last run stopped at a breakpoint
  BP_STATE_RESUME = 2,   // the next instruction of a run runs a breakpoint's saved word
};

enum BpResult : int32_t {
  BP_OK = 0,
  BP_MAX_REACHED = 1,  // never returned: the list has no limit
  BP_EXISTS = 2,
  BP_INVALID = 3,
  BP_ODD_ADDRESS = 4,
  BP_BAD_EXCEPTION = 5,  // never returned
  BP_UNKNOWN_ERROR = 6,
};

struct Breakpoint {
  uint32_t address;
  uint16_t savedWord;  // the instruction word the breakpoint opcode replaced
  int32_t conditional;
  int32_t relation;
  uint8_t flags;
  int32_t size;
  int32_t operand;
  int32_t value;
};

extern int32_t BpState;

// Empties the list without touching memory; clears the exception breaks.
void BpInit();
void BpShutdown();
int BpIsExceptionBreak(int32_t vector);
Breakpoint* BpFind(uint32_t address);
int BpExists(uint32_t address);
BpResult BpGetSavedWord(uint32_t address, uint16_t* out);
// Hidden breakpoints are neither counted nor returned.
int BpCount();
Breakpoint* BpGetNth(int n);
BpResult BpGet(uint32_t address, Breakpoint* out);
BpResult BpSet(uint32_t address, const Breakpoint* in);

// List maintenance for BpAdd and BpRemove, which also write memory.
// BpListAppend returns null when the record cannot be allocated.
Breakpoint* BpListAppend(const Breakpoint& record);
void BpListErase(const Breakpoint* record);
// The first record in list order, hidden ones included; null when empty.
Breakpoint* BpListFirst();
