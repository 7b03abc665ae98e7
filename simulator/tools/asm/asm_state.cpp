#include "simulator/tools/asm/asm_state.h"

AsmRunState AsmRun;

namespace {

uint32_t Masked(uint32_t value, int size) { return size == 1 ? value & 0xFF : size == 2 ? value & 0xFFFF : value; }

}  // namespace

void EmitWord(uint32_t value, int size) {
  if (AsmRun.output != nullptr) AsmRun.output->value(AsmRun.location, Masked(value, size), size);
}

void EmitAndAdvance(uint32_t value, int size) {
  EmitWord(value, size);
  AsmRun.location += static_cast<uint32_t>(size);
}

void EmitBlock(uint32_t value, int unit, uint32_t count) {
  const auto step = static_cast<uint32_t>(unit);
  if (AsmRun.output != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      AsmRun.output->blockValue(AsmRun.location + i * step, Masked(value, unit), unit);
    }
  }
  AsmRun.location += count * step;
}

void MoveLocation(uint32_t location) {
  AsmRun.location = location;
  if (AsmRun.output != nullptr) AsmRun.output->locationMoved(location);
}

void EmitEquate(uint32_t value) {
  if (AsmRun.output != nullptr) AsmRun.output->equate(value);
}
