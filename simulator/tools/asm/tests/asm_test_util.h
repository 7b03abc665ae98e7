// Sources in a temporary folder, assembled through the public entry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "simulator/tools/asm/assembler.h"

// A temporary folder that holds one source and what the assembler writes.
class AsmWorkspace {
 public:
  AsmWorkspace();
  ~AsmWorkspace();
  AsmWorkspace(const AsmWorkspace&) = delete;
  AsmWorkspace& operator=(const AsmWorkspace&) = delete;

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
  void WriteFile(const std::string& name, const std::string& text) const;
  std::string ReadFile(const std::string& name) const;
  // Saves text as name and assembles it; keeps the counts.
  int AssembleText(const std::string& text, bool listing = true, const std::string& name = "prog.asm");

  uint32_t warnings = 0;
  uint32_t errors = 0;

 private:
  std::filesystem::path folder_;
};

std::vector<AsmMessage> AllMessages();

struct ObjectBytes {
  std::vector<uint32_t> addresses;
  std::vector<uint8_t> bytes;
};
// The data bytes of every S1, S2 and S3 record, in file order.
ObjectBytes ParseObject(const std::string& text);

// One listing row: the code column padded to 41, the line number and the source.
std::string ListingRow(const std::string& codeColumn, int line, const std::string& source);

struct LineResult {
  std::vector<uint16_t> words;
  int code;  // the message code of the line, 0 when clean
};
// Assembles prelude, " ORG origin", the line and postlude. The words are the
// run of bytes written from origin on without a gap; the postlude must leave
// a gap (DS, ORG) before anything it writes.
LineResult AssembleOneLine(const std::string& line, uint32_t origin = 0x1000, const std::string& prelude = "",
                           const std::string& postlude = "");
