#pragma once
// Setting, removing and hitting breakpoints, and Step Over.

#include <cstdint>

#include "simulator/core/breakpoint_list.h"

BpResult BpAdd(uint32_t address, int32_t conditional, int32_t relation, uint8_t flags, int32_t size, int32_t operand,
               int32_t value);
// Puts the saved word back only while memory still holds the breakpoint opcode.
BpResult BpRemove(uint32_t address);
// Removes every breakpoint, Step Over's hidden one included (Clear All, Load Program).
void BpRemoveAll();
BpResult BpToggle(uint32_t address);
void BpHit(Breakpoint* bp);
// Runs to the instruction after a BSR or JSR through a hidden one-shot
// breakpoint; any other instruction is single-stepped. Returns 0 when it
// started a run, 1 when it started none, 2 when a run was already going.
int CpuStepOver();
void OpBreakpoint(uint16_t opcode);
