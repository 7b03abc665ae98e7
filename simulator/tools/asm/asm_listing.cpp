/*
 * Builds each listing row in one shared text buffer. Starting a line puts its address there, data
 * and equate values are appended at CodePosition, and WriteListingLine joins the buffer with the
 * line number and source text. Data that outgrows the column writes its row early and goes on in a
 * continuation row.
 */
#include "simulator/tools/asm/asm_listing.h"

#include <cstdio>

#include "platform/filewrite/file_replacement.h"

namespace {

constexpr int CODE_COLUMN_MAX = 40;
constexpr int CODE_START = 10;

FileReplacement ListingFile;
char CodeColumn[64];
int CodePosition = 0;
bool Continuation = false;
int32_t LineNumber = 0;
const char* SourceText = "";

}  // namespace

bool OpenListing(const char* path) {
  CodeColumn[0] = '\0';
  CodePosition = 0;
  return ListingFile.Begin(path);
}

bool ListingIsOpen() { return ListingFile.IsOpen(); }

void ListingWriteText(const char* text) { ListingFile.Write(text); }

// Not synced: the source makes it again at will.
bool CloseListing() { return ListingFile.Commit(FileSync::NONE); }

void DiscardListing() { ListingFile.Discard(); }

int ListingError() { return ListingFile.Error(); }

void RestartListingLine(uint32_t location) {
  std::snprintf(CodeColumn, sizeof CodeColumn, "%08X  ", location);
  CodePosition = CODE_START;
  Continuation = false;
}

void StartListingLine(uint32_t location, int32_t lineNumber, const char* source) {
  LineNumber = lineNumber;
  SourceText = source;
  RestartListingLine(location);
}

void ListingAddData(uint32_t value, int size) {
  if (!ListingIsOpen()) return;
  // size counts bytes, the position characters. Six words of five characters each take the column
  // from 10 to 40; the seventh, 40 + 2, starts a new row.
  if (CodePosition + size > CODE_COLUMN_MAX) {
    WriteListingLine();
    std::snprintf(CodeColumn, sizeof CodeColumn, "%*s", CODE_START, "");
    CodePosition = CODE_START;
    Continuation = true;
  }
  const char* format = size == 1 ? "%02X " : size == 2 ? "%04X " : "%08X ";
  const uint32_t masked = size == 1 ? value & 0xFF : size == 2 ? value & 0xFFFF : value;
  CodePosition +=
      std::snprintf(CodeColumn + CodePosition, sizeof CodeColumn - static_cast<size_t>(CodePosition), format, masked);
}

void ListingAddEquate(uint32_t value) {
  // An equate takes 10 characters and is dropped, not wrapped, when they no longer fit.
  if (!ListingIsOpen() || CodePosition + 10 > CODE_COLUMN_MAX) return;
  CodePosition +=
      std::snprintf(CodeColumn + CodePosition, sizeof CodeColumn - static_cast<size_t>(CodePosition), "=%08X ", value);
}

void WriteListingLine() {
  if (!ListingIsOpen()) return;
  char row[64];
  std::snprintf(row, sizeof row, Continuation ? "%-41.41s\n" : "%-41.41s%5d  ", CodeColumn, LineNumber);
  ListingFile.Write(row);
  // The source text brings the newline of a first row; a continuation row has it in its format.
  if (!Continuation) ListingFile.Write(SourceText);
}
