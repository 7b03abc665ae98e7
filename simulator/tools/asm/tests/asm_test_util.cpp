/*
 * Runs the real assembler on text and turns its output files into values a test can compare. A
 * workspace writes the source into its own temporary folder and calls Assemble; the program file
 * is then parsed back into addresses and bytes. Messages belong to the last run of the process, so
 * they must be collected before another source is assembled.
 */
#include "simulator/tools/asm/tests/asm_test_util.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

AsmWorkspace::AsmWorkspace() {
  std::random_device rd;
  // Two random numbers keep test processes that run side by side out of each other's folders.
  folder_ = fs::temp_directory_path() / ("asm_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
  fs::create_directories(folder_);
}

AsmWorkspace::~AsmWorkspace() {
  std::error_code ec;
  // The error_code overload does not throw on a failed removal, which matters in a destructor.
  fs::remove_all(folder_, ec);
}

void AsmWorkspace::WriteFile(const std::string& name, const std::string& text) const {
  std::ofstream out(Path(name), std::ios::binary);
  out << text;
}

std::string AsmWorkspace::ReadFile(const std::string& name) const {
  // A file that was not written reads as an empty string, so a missing output shows up as no
  // bytes.
  std::ifstream in(Path(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int AsmWorkspace::AssembleText(const std::string& text, bool listing, const std::string& name) {
  WriteFile(name, text);
  return Assemble(Path(name).c_str(), listing ? 1 : 0, &warnings, &errors);
}

std::vector<AsmMessage> AllMessages() {
  std::vector<AsmMessage> out;
  AsmMessage m{};
  for (int i = 0; GetAsmMessage(i, &m); ++i) out.push_back(m);
  return out;
}

ObjectBytes ParseObject(const std::string& text) {
  ObjectBytes out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 4 || line[0] != 'S') continue;
    const int type = line[1] - '0';
    if (type < 1 || type > 3) continue;
    const auto addressDigits = static_cast<size_t>(2 * (type + 1));
    const int count = std::stoi(line.substr(2, 2), nullptr, 16);
    auto address = static_cast<uint32_t>(std::stoul(line.substr(4, addressDigits), nullptr, 16));
    // The count covers address, data and checksum. S1051000 has count 5, and 5 - 2 - 1 leaves two
    // data bytes.
    const int dataBytes = count - (type + 1) - 1;
    for (int i = 0; i < dataBytes; ++i) {
      out.addresses.push_back(address++);
      out.bytes.push_back(static_cast<uint8_t>(
          std::stoul(line.substr(4 + addressDigits + 2 * static_cast<size_t>(i), 2), nullptr, 16)));
    }
  }
  return out;
}

std::string ListingRow(const std::string& codeColumn, int line, const std::string& source) {
  std::string row = codeColumn;
  row.resize(41, ' ');
  char number[16];
  std::snprintf(number, sizeof number, "%5d  ", line);
  return row + number + source;
}

LineResult AssembleOneLine(const std::string& line, uint32_t origin, const std::string& prelude,
                           const std::string& postlude) {
  AsmWorkspace ws;
  char org[32];
  std::snprintf(org, sizeof org, " ORG $%X\n", origin);
  ws.AssembleText(prelude + org + line + "\n" + postlude, false);
  LineResult result{{}, 0};
  // The ORG line comes after the prelude, so with an empty prelude the tested line is number 2.
  const int lineNumber = static_cast<int>(std::count(prelude.begin(), prelude.end(), '\n')) + 2;
  for (const AsmMessage& m : AllMessages()) {
    if (m.line == lineNumber) result.code = m.code;
  }
  const ObjectBytes object = ParseObject(ws.ReadFile("prog.h68"));
  auto it = std::find(object.addresses.begin(), object.addresses.end(), origin);
  if (it == object.addresses.end()) return result;
  size_t i = static_cast<size_t>(it - object.addresses.begin());
  uint32_t expected = origin;
  // Stops at the first gap, and a last byte without a partner is dropped.
  while (i + 1 < object.bytes.size() && object.addresses[i] == expected && object.addresses[i + 1] == expected + 1) {
    result.words.push_back(static_cast<uint16_t>(object.bytes[i] << 8 | object.bytes[i + 1]));
    i += 2;
    expected += 2;
  }
  return result;
}
