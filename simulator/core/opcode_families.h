#pragma once
// The handler families. Each family appends its records from its own file;
// OpcodeHandlerDefs joins them in the order of the list in opcode_families.cpp.

#include "simulator/core/opcode_table.h"

using OpcodeFamily = void (*)(OpcodeDefList& defs);

void BreakpointHandlerDefs(OpcodeDefList& defs);
void MoveHandlerDefs(OpcodeDefList& defs);
void AddressHandlerDefs(OpcodeDefList& defs);
void AddSubHandlerDefs(OpcodeDefList& defs);
void CompareHandlerDefs(OpcodeDefList& defs);
void NegateHandlerDefs(OpcodeDefList& defs);
void FlowHandlerDefs(OpcodeDefList& defs);
void SystemHandlerDefs(OpcodeDefList& defs);
void UnaryHandlerDefs(OpcodeDefList& defs);
void LogicHandlerDefs(OpcodeDefList& defs);
void BitHandlerDefs(OpcodeDefList& defs);
void ShiftHandlerDefs(OpcodeDefList& defs);
void MultiplyDivideHandlerDefs(OpcodeDefList& defs);
void DecimalHandlerDefs(OpcodeDefList& defs);
void MovemHandlerDefs(OpcodeDefList& defs);
void SmallMovesHandlerDefs(OpcodeDefList& defs);

struct OpcodeFamilyEntry {
  const char* name;
  OpcodeFamily add;
};

// Every family, for the table build and for tests that count claimed words.
const std::vector<OpcodeFamilyEntry>& OpcodeFamilies();

// All records of all families, built on first use.
const OpcodeDefList& OpcodeHandlerDefs();
