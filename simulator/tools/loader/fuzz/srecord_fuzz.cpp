// Any bytes as a program file, loaded into the simulated RAM.
#include "test_support/fuzz_common.h"
#include "simulator/core/cpu.h"
#include "simulator/tools/loader/srecord_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (CpuInit(), true);
  (void)started;
  const std::string program = FuzzWriteFile("fuzz.h68", data, size);
  const int32_t code = LoadSrecordFile(program.c_str());
  if (code < LOAD_OK || code > LOAD_TOO_LARGE) __builtin_trap();
  return 0;
}
