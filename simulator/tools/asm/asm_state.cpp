/*
 * Holds the run state and passes emitted values to the output, if one is set. The location counter
 * moves alike with or without an output, so both passes give labels the same addresses.
 */
#include "simulator/tools/asm/asm_state.h"

AsmRunState AsmRun;

namespace {

uint32_t Masked(uint32_t value, int size) { return size == 1 ? value & 0xFF : size == 2 ? value & 0xFFFF : value; }

}  // namespace

void EmitAndAdvance(uint32_t value, int size) {
  const auto bytes = static_cast<uint32_t>(size);
  if (EmitFits(bytes)) {
    if (AsmRun.output != nullptr) AsmRun.output->value(AsmRun.location, Masked(value, size), size);
    AsmRun.emitted += bytes;
  } else {
    // A value is refused whole, yet the location still moves, so later addresses do not shift.
    AsmRun.emitRefused = true;
  }
  AsmRun.location += bytes;
}

void EmitBlock(uint32_t value, int unit, uint32_t count) {
  const auto step = static_cast<uint32_t>(unit);
  if (AsmRun.output != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      // Three units of 2 bytes from 0x1000 go to 0x1000, 0x1002 and 0x1004.
      AsmRun.output->blockValue(AsmRun.location + i * step, Masked(value, unit), unit);
    }
  }
  AsmRun.emitted += count * step;
  AsmRun.location += count * step;
}

void MoveLocation(uint32_t location) {
  AsmRun.location = location;
  if (AsmRun.output != nullptr) AsmRun.output->locationMoved(location);
}

void EmitEquate(uint32_t value) {
  if (AsmRun.output != nullptr) AsmRun.output->equate(value);
}
