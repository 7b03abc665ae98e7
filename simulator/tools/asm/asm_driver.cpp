#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/filewrite/bounded_read.h"
#include "platform/filewrite/regular_file.h"
#include "platform/text1252/text1252.h"
#include "simulator/tools/asm/asm_line.h"
#include "simulator/tools/asm/asm_listing.h"
#include "simulator/tools/asm/asm_messages.h"
#include "simulator/tools/asm/asm_object.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

namespace {

// The line being assembled, as read: the listing prints it.
char SourceLine[ASM_LINE_MAX + 2];
// The listing's copy of a line that holds NUL bytes, each shown as "^@", as
// the text would otherwise end at the first.
char ListedLine[2 * ASM_LINE_MAX + 2];

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A line as ReadLine leaves it in SourceLine.
struct LineRead {
  int length = 0;         // bytes, the newline counted
  bool tooLong = false;   // the rest of the line was dropped
  bool holdsNul = false;  // the text the line assembler sees ends at the first NUL
};

// Reads one line into SourceLine: at most ASM_LINE_MAX characters and its
// newline (a CR before it is dropped). The rest of a longer line is read and
// dropped, so that it is one line however long it is. False at the end.
bool ReadLine(std::FILE* source, LineRead* line) {
  int length = 0;
  bool tooLong = false;
  bool holdsNul = false;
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
      SourceLine[length++] = '\n';
      break;
    }
    if (length < ASM_LINE_MAX) {
      holdsNul = holdsNul || c == '\0';
      SourceLine[length++] = static_cast<char>(c);
    } else {
      tooLong = true;
    }
  }
  SourceLine[length] = '\0';
  *line = {length, tooLong, holdsNul};
  return length > 0 || c != EOF;
}

const char* ListedText(const LineRead& line) {
  if (!line.holdsNul) return SourceLine;
  int n = 0;
  for (int i = 0; i < line.length; ++i) {
    if (SourceLine[i] == '\0') {
      ListedLine[n++] = '^';
      ListedLine[n++] = '@';
    } else {
      ListedLine[n++] = SourceLine[i];
    }
  }
  ListedLine[n] = '\0';
  return ListedLine;
}

// What made the last run fail on a file, and why.
AsmFileFailure FileFailure = ASM_FILES_DONE;
int FileError = 0;

int FailOn(AsmFileFailure failure, int error) {
  FileFailure = failure;
  FileError = error;
  return 1;
}

void StoreCounts(uint32_t* warnings, uint32_t* errors, uint32_t warningCount, uint32_t errorCount) {
  if (warnings != nullptr) *warnings = warningCount;
  if (errors != nullptr) *errors = errorCount;
}

// Pass 2's output: the program file, and the listing when one is open.
void OutputValue(uint32_t address, uint32_t value, int size) {
  if (ListingIsOpen()) ListingAddData(value, size);
  ObjectAddData(address, value, size);
}

void OutputLocationMoved(uint32_t location) {
  if (ListingIsOpen()) RestartListingLine(location);
}

void OutputEquate(uint32_t value) {
  if (ListingIsOpen()) ListingAddEquate(value);
}

constexpr AsmOutput PASS2_OUTPUT{OutputValue, ObjectAddData, OutputLocationMoved, OutputEquate};

void CountAndReport(uint32_t code) {
  if (code > 512) {
    ++AsmRun.errorCount;
  } else if (code > 256) {
    ++AsmRun.warningCount;
  }
  if (code == 0) return;
  AsmStoreMessage(AsmRun.lineNumber, code);
  if (ListingIsOpen()) {
    char text[256];
    FormatAsmMessage(text, static_cast<int>(code), -1);
    ListingWriteText(text);
    ListingWriteText("\n");
  }
}

// Returns the code of the last line assembled.
uint32_t RunPass(std::FILE* source, bool pass2) {
  AsmRun = AsmRunState{};
  AsmRun.pass2 = pass2;
  AsmRun.lineNumber = 1;
  AsmRun.output = pass2 ? &PASS2_OUTPUT : nullptr;
  uint32_t code = 0;
  LineRead line;
  while (!AsmRun.ended && ReadLine(source, &line)) {
    char work[sizeof SourceLine];
    UpcaseOutsideQuotes(work, SourceLine);
    if (pass2 && ListingIsOpen()) StartListingLine(AsmRun.location, AsmRun.lineNumber, ListedText(line));
    code = 0;
    AsmRun.emitRefused = false;
    AssembleLine(work, &code);
    // The head of an over-long line, or of one holding a NUL, is assembled
    // like any line; the rest is never code, and the line says so once.
    if (line.tooLong || line.holdsNul) OfferCode(&code, ASM_INVALID_SYNTAX);
    if (AsmRun.emitRefused) OfferCode(&code, ASM_NEGATIVE_BLOCK_LENGTH);
    if (pass2) {
      CountAndReport(code);
      if (ListingIsOpen()) WriteListingLine();
    }
    if (AsmRun.lineNumber < INT32_MAX) ++AsmRun.lineNumber;
  }
  return code;
}

void WriteSummary() {
  char text[64];
  ListingWriteText("\n");
  if (AsmRun.errorCount == 0) {
    ListingWriteText("No errors detected\n");
  } else {
    std::snprintf(text, sizeof text, "%u error%s detected\n", AsmRun.errorCount, AsmRun.errorCount > 1 ? "s" : "");
    ListingWriteText(text);
  }
  if (AsmRun.warningCount == 0) {
    ListingWriteText("No warnings generated");
  } else {
    std::snprintf(text, sizeof text, "%u warning%s generated", AsmRun.warningCount, AsmRun.warningCount > 1 ? "s" : "");
    ListingWriteText(text);
  }
}

}  // namespace

std::string AsmOutputPath(const std::string& sourcePath, const char* extension) {
  std::string name(sourcePath);
  if (name.size() >= 4) {
    const std::string tail = name.substr(name.size() - 4);
    bool isAsm = tail[0] == '.';
    for (int i = 1; i < 4; ++i) isAsm = isAsm && (tail[static_cast<size_t>(i)] | 0x20) == ".asm"[i];
    if (isAsm) name.resize(name.size() - 4);
  }
  return name + extension;
}

AsmFileFailure GetAsmFileFailure(int* error) {
  if (error != nullptr) *error = FileError;
  return FileFailure;
}

int Assemble(const char* sourcePath, uint8_t createListing, uint32_t* warnings, uint32_t* errors) {
  FileFailure = ASM_FILES_DONE;
  FileError = 0;
  AsmClearMessages();
  StoreCounts(warnings, errors, 0, 0);
  if (sourcePath == nullptr) return FailOn(ASM_SOURCE_NOT_OPENED, 0);
  const std::string path = Latin1ToUtf8(sourcePath);
  int openError = 0;
  std::unique_ptr<std::FILE, FileCloser> source(FopenRegularFile(path, &openError));
  if (!source) return FailOn(ASM_SOURCE_NOT_OPENED, openError);
  // Read twice line by line, a huge file would hold the window for minutes.
  if (FileExceeds(source.get(), ASM_SOURCE_MAX_BYTES)) {
    AsmStoreMessage(-1, ASM_SOURCE_TOO_LARGE);
    StoreCounts(warnings, errors, 0, 1);
    return ASM_SOURCE_TOO_LARGE;
  }
  SymbolTableFree();
  if (createListing != 0 && !OpenListing(AsmOutputPath(path, ".lst").c_str()))
    return FailOn(ASM_LISTING_NOT_WRITTEN, ListingError());
  if (!OpenObjectFile(AsmOutputPath(path, ".h68").c_str())) {
    DiscardListing();
    return FailOn(ASM_PROGRAM_NOT_WRITTEN, ObjectFileError());
  }

  RunPass(source.get(), false);
  std::rewind(source.get());
  const uint32_t lastCode = RunPass(source.get(), true);
  const bool sourceRead = std::ferror(source.get()) == 0;
  AsmRun.output = nullptr;
  SymbolTableFree();

  // A run whose source could not be read or whose files could not be written
  // whole has failed like one whose files could not be opened: neither file
  // takes the place of the last good one.
  if (!sourceRead) FailOn(ASM_SOURCE_NOT_READ, 0);
  if (ListingIsOpen()) {
    WriteSummary();
    if (sourceRead && !CloseListing()) FailOn(ASM_LISTING_NOT_WRITTEN, ListingError());
    DiscardListing();
  }
  if (FileFailure == ASM_FILES_DONE) {
    if (!CloseObjectFile()) FailOn(ASM_PROGRAM_NOT_WRITTEN, ObjectFileError());
  } else {
    DiscardObjectFile();
  }
  if (FileFailure != ASM_FILES_DONE) return 1;
  StoreCounts(warnings, errors, AsmRun.warningCount, AsmRun.errorCount);
  return static_cast<int>(lastCode);
}
