// MOVEM: an instruction whose register list is no addressing mode, so it has
// a handler of its own instead of instruction forms.
#pragma once

#include <cstdint>

#include "simulator/tools/asm/asm_state.h"

void EncodeMovem(AsmSize size, const char* label, const char* operands, uint32_t* code);
