#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "simulator/tools/asm/asm_line.h"
#include "simulator/tools/asm/asm_listing.h"
#include "simulator/tools/asm/asm_messages.h"
#include "simulator/tools/asm/asm_object.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

bool AsmPass2 = false;
uint32_t AsmLocation = 0;
int32_t AsmLineNumber = 0;
bool AsmEnded = false;
uint32_t AsmErrorCount = 0;
uint32_t AsmWarningCount = 0;
bool AsmListingWanted = false;
char AsmSourceLine[ASM_LINE_MAX + 1];

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole source, CRLF line ends read as LF.
bool ReadSource(const char* path, std::string* text) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return false;
  std::string raw;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) raw.append(buffer, n);
  if (std::ferror(file.get())) return false;
  text->clear();
  text->reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    *text += raw[i];
  }
  return true;
}

// prog.ASM gives prog<extension>; any other name gets the extension added.
std::string OutputName(const char* sourcePath, const char* extension) {
  std::string name(sourcePath);
  if (name.size() >= 4) {
    const std::string tail = name.substr(name.size() - 4);
    bool isAsm = tail[0] == '.';
    for (int i = 1; i < 4; ++i) isAsm = isAsm && (tail[static_cast<size_t>(i)] | 0x20) == ".asm"[i];
    if (isAsm) name.resize(name.size() - 4);
  }
  return name + extension;
}

void StoreCounts(uint32_t* warnings, uint32_t* errors, uint32_t warningCount, uint32_t errorCount) {
  if (warnings != nullptr) *warnings = warningCount;
  if (errors != nullptr) *errors = errorCount;
}

void CountAndReport(uint32_t code) {
  if (code > 512) {
    ++AsmErrorCount;
  } else if (code > 256) {
    ++AsmWarningCount;
  }
  if (code == 0) return;
  AsmStoreMessage(AsmLineNumber, code);
  if (ListingIsOpen()) {
    char text[256];
    FormatAsmMessage(text, static_cast<int>(code), -1);
    ListingWriteText(text);
    ListingWriteText("\n");
  }
}

// Returns the code of the last line assembled.
uint32_t RunPass(const std::string& source, bool pass2) {
  AsmPass2 = pass2;
  AsmLocation = 0;
  AsmLineNumber = 1;
  AsmEnded = false;
  AsmErrorCount = 0;
  AsmWarningCount = 0;
  uint32_t code = 0;
  size_t position = 0;
  while (position < source.size() && !AsmEnded) {
    size_t length = 0;
    while (length < ASM_LINE_MAX && position + length < source.size()) {
      if (source[position + length++] == '\n') break;
    }
    std::memcpy(AsmSourceLine, source.data() + position, length);
    AsmSourceLine[length] = '\0';
    position += length;

    char work[ASM_LINE_MAX + 1];
    UpcaseOutsideQuotes(work, AsmSourceLine);
    if (pass2) StartListingLine();
    code = 0;
    AssembleLine(work, &code);
    if (pass2) {
      CountAndReport(code);
      WriteListingLine();
    }
    ++AsmLineNumber;
  }
  return code;
}

void WriteSummary() {
  char text[64];
  ListingWriteText("\n");
  if (AsmErrorCount == 0) {
    ListingWriteText("No errors detected\n");
  } else {
    std::snprintf(text, sizeof text, "%u error%s detected\n", AsmErrorCount, AsmErrorCount > 1 ? "s" : "");
    ListingWriteText(text);
  }
  if (AsmWarningCount == 0) {
    ListingWriteText("No warnings generated");
  } else {
    std::snprintf(text, sizeof text, "%u warning%s generated", AsmWarningCount, AsmWarningCount > 1 ? "s" : "");
    ListingWriteText(text);
  }
}

}  // namespace

int Assemble(const char* sourcePath, uint8_t createListing, uint32_t* warnings, uint32_t* errors) {
  AsmClearMessages();
  std::string source;
  if (sourcePath == nullptr || !ReadSource(sourcePath, &source)) {
    StoreCounts(warnings, errors, 0, 0);
    return 1;
  }
  AsmListingWanted = createListing != 0;
  SymbolTableFree();
  if (AsmListingWanted && !OpenListing(OutputName(sourcePath, ".lst").c_str())) {
    StoreCounts(warnings, errors, 0, 0);
    return 1;
  }
  if (!OpenObjectFile(OutputName(sourcePath, ".h68").c_str())) {
    CloseListing();
    StoreCounts(warnings, errors, 0, 0);
    return 1;
  }

  RunPass(source, false);
  const uint32_t lastCode = RunPass(source, true);

  if (ListingIsOpen()) {
    WriteSummary();
    CloseListing();
  }
  StoreCounts(warnings, errors, AsmWarningCount, AsmErrorCount);
  CloseObjectFile();
  SymbolTableFree();
  return static_cast<int>(lastCode);
}
