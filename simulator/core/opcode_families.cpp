/*
 * Joins the handler families' records into one list by letting each family append to the same
 * vector in turn. The order matters: CpuBuildOpcodeTable fills the table in list order, so where
 * two records claim the same word, the later family's handler stays.
 */
#include "simulator/core/opcode_families.h"

// One line per family; a family's own file says which words it serves.
const std::vector<OpcodeFamilyEntry>& OpcodeFamilies() {
  static const std::vector<OpcodeFamilyEntry> families = {
      {"breakpoint", BreakpointHandlerDefs},
      {"move", MoveHandlerDefs},
      {"address", AddressHandlerDefs},
      {"add_sub", AddSubHandlerDefs},
      {"compare", CompareHandlerDefs},
      {"negate", NegateHandlerDefs},
      {"flow", FlowHandlerDefs},
      {"system", SystemHandlerDefs},
      {"unary", UnaryHandlerDefs},
      {"logic", LogicHandlerDefs},
      {"bit", BitHandlerDefs},
      {"shift", ShiftHandlerDefs},
      {"multiply_divide", MultiplyDivideHandlerDefs},
      {"decimal", DecimalHandlerDefs},
      {"movem", MovemHandlerDefs},
      {"small_moves", SmallMovesHandlerDefs},
  };
  return families;
}

const OpcodeDefList& OpcodeHandlerDefs() {
  static const OpcodeDefList defs = [] {
    OpcodeDefList all;
    // OpcodeDefsAddMatch can extend the last record, even one begun by the previous family.
    for (const OpcodeFamilyEntry& family : OpcodeFamilies()) family.add(all);
    return all;
  }();
  return defs;
}
