// Any text as an assembly source: both passes, the program file and the listing.
#include "test_support/fuzz_common.h"
#include "simulator/tools/asm/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = FuzzWriteFile("fuzz.asm", data, size);
  uint32_t warnings = 0, errors = 0;
  Assemble(source.c_str(), 1, &warnings, &errors);
  AsmMessage message;
  for (int i = 0; GetAsmMessage(i, &message); ++i) {
    char text[256];
    FormatAsmMessage(text, message.code, message.line);
  }
  return 0;
}
