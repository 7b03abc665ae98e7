// The mnemonic table and the instruction forms.
#pragma once

#include <cstdint>

#include "simulator/tools/asm/asm_operand.h"
#include "simulator/tools/asm/asm_state.h"

using Encoder = void (*)(uint16_t word, AsmSize size, ParsedOperand& source, ParsedOperand& dest, uint32_t* code);
using DirectiveHandler = void (*)(AsmSize size, const char* label, const char* operands, uint32_t* code);

struct OpcodeVariant {
  uint32_t sourceModes;  // 0: the form has no operands
  uint32_t destModes;    // 0: no second operand
  uint32_t sizes;        // allowed AsmSize bits; 0: no suffix allowed
  Encoder encoder;
  uint16_t wordB;  // also ".S"
  uint16_t wordW;  // also no suffix
  uint16_t wordL;
};

struct MnemonicEntry {
  const char* name;
  const OpcodeVariant* forms;
  uint8_t formCount;
  uint8_t isInstruction;
  DirectiveHandler handler;
};

// Sorted byte-wise by name. Returns none for an unknown name.
const MnemonicEntry* FindMnemonic(const char* name);
