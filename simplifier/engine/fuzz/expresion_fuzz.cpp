// Any text as a variable list (first line) and a logic expression (the rest),
// as typed into the function entry form (FormEspFunLog).
#include <string>

#include "cmake/fuzz_common.h"
#include "simplifier/engine/evalexplog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratchFolder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  const std::string variables = input.substr(0, end);
  const std::string expresion = end == std::string::npos ? "" : input.substr(end + 1);
  TFunLogicaCan f(0);
  try {
    MinterminosDesdeExpresion("F", variables.c_str(), expresion.c_str(), ",", f);
  } catch (const TExcStd&) {
    // The parser's own answer to a bad expression.
  }
  return 0;
}
