#include <cstdint>
#include <cstdio>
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
char AsmSourceLine[ASM_LINE_MAX + 2];

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

enum class LineRead { END, LINE, TOO_LONG };

// Reads one line into AsmSourceLine: at most ASM_LINE_MAX characters and its
// newline (a CR before it is dropped). The rest of a longer line is read and
// dropped, so that it is one line however long it is.
LineRead ReadLine(std::FILE* source) {
  int length = 0;
  bool tooLong = false;
  int c = 0;
  while ((c = getc_unlocked(source)) != EOF) {
    if (c == '\r') {
      const int next = getc_unlocked(source);
      if (next == '\n') {
        c = next;
      } else if (next != EOF) {
        ungetc(next, source);
      }
    }
    if (c == '\n') {
      AsmSourceLine[length++] = '\n';
      break;
    }
    if (length < ASM_LINE_MAX) {
      AsmSourceLine[length++] = static_cast<char>(c);
    } else {
      tooLong = true;
    }
  }
  AsmSourceLine[length] = '\0';
  if (length == 0 && c == EOF) return LineRead::END;
  return tooLong ? LineRead::TOO_LONG : LineRead::LINE;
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
uint32_t RunPass(std::FILE* source, bool pass2) {
  AsmPass2 = pass2;
  AsmLocation = 0;
  AsmLineNumber = 1;
  AsmEnded = false;
  AsmErrorCount = 0;
  AsmWarningCount = 0;
  uint32_t code = 0;
  LineRead read = LineRead::END;
  while (!AsmEnded && (read = ReadLine(source)) != LineRead::END) {
    char work[sizeof AsmSourceLine];
    UpcaseOutsideQuotes(work, AsmSourceLine);
    if (pass2) StartListingLine();
    code = 0;
    AssembleLine(work, &code);
    // The head of an over-long line is assembled like any line; its tail is
    // never code, and the line says so once.
    if (read == LineRead::TOO_LONG) OfferCode(&code, ASM_INVALID_SYNTAX);
    if (pass2) {
      CountAndReport(code);
      WriteListingLine();
    }
    if (AsmLineNumber < INT32_MAX) ++AsmLineNumber;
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
  StoreCounts(warnings, errors, 0, 0);
  std::unique_ptr<std::FILE, FileCloser> source(sourcePath == nullptr ? nullptr : std::fopen(sourcePath, "rb"));
  if (!source) return 1;
  AsmListingWanted = createListing != 0;
  SymbolTableFree();
  if (AsmListingWanted && !OpenListing(OutputName(sourcePath, ".lst").c_str())) return 1;
  if (!OpenObjectFile(OutputName(sourcePath, ".h68").c_str())) {
    DiscardListing();
    return 1;
  }

  RunPass(source.get(), false);
  std::rewind(source.get());
  const uint32_t lastCode = RunPass(source.get(), true);
  const bool sourceRead = std::ferror(source.get()) == 0;
  SymbolTableFree();

  // A run whose source could not be read or whose files could not be written
  // whole has failed like one whose files could not be opened: neither file
  // takes the place of the last good one.
  bool written = sourceRead;
  if (ListingIsOpen()) {
    WriteSummary();
    written = written && CloseListing();
    DiscardListing();
  }
  if (written) {
    written = CloseObjectFile();
  } else {
    DiscardObjectFile();
  }
  if (!written) return 1;
  StoreCounts(warnings, errors, AsmWarningCount, AsmErrorCount);
  return static_cast<int>(lastCode);
}
