#include "simulator/tools/asm/asm_listing.h"

#include <cstdio>

#include "simulator/tools/asm/asm_state.h"

namespace {

constexpr int CODE_COLUMN_MAX = 40;
constexpr int CODE_START = 10;

std::FILE* ListingFile = nullptr;
char CodeColumn[64];
int CodePosition = 0;
bool Continuation = false;

}  // namespace

bool OpenListing(const char* path) {
  CodeColumn[0] = '\0';
  CodePosition = 0;
  ListingFile = std::fopen(path, "w");
  return ListingFile != nullptr;
}

bool ListingIsOpen() { return ListingFile != nullptr; }

void ListingWriteText(const char* text) {
  if (ListingFile != nullptr) std::fputs(text, ListingFile);
}

void CloseListing() {
  if (ListingFile == nullptr) return;
  std::fclose(ListingFile);
  ListingFile = nullptr;
}

void StartListingLine() {
  std::snprintf(CodeColumn, sizeof CodeColumn, "%08X  ", AsmLocation);
  CodePosition = CODE_START;
  Continuation = false;
}

void RestartListingLine() {
  if (AsmPass2 && ListingFile != nullptr) StartListingLine();
}

void ListingAddData(uint32_t value, int size) {
  if (ListingFile == nullptr) return;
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
  if (ListingFile == nullptr || CodePosition + 10 > CODE_COLUMN_MAX) return;
  CodePosition +=
      std::snprintf(CodeColumn + CodePosition, sizeof CodeColumn - static_cast<size_t>(CodePosition), "=%08X ", value);
}

void WriteListingLine() {
  if (ListingFile == nullptr) return;
  std::fprintf(ListingFile, "%-41.41s", CodeColumn);
  if (Continuation) {
    std::fputc('\n', ListingFile);
  } else {
    std::fprintf(ListingFile, "%5d  %s", AsmLineNumber, AsmSourceLine);
  }
}
