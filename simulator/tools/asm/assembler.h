// The two-pass MC68000 assembler: entry point and the messages of the last run.
#pragma once

#include <cstdint>
#include <string>

struct AsmMessage {
  int32_t line;
  int32_t code;
  char text[256];
};
static_assert(sizeof(AsmMessage) == 264);

enum AsmMessageCode : uint32_t {
  ASM_ASCII_CONSTANT_TOO_LONG = 257,
  ASM_NUMBER_TOO_LARGE = 258,
  ASM_EXPRESSION_INCOMPLETE = 259,
  ASM_INVALID_SIZE = 513,
  ASM_MOVEQ_RANGE = 514,
  ASM_INVALID_VECTOR = 515,
  ASM_BRANCH_RANGE = 516,
  ASM_DISPLACEMENT_RANGE = 517,
  ASM_ABSOLUTE_WORD_RANGE = 518,
  ASM_IMMEDIATE_BYTE_RANGE = 519,
  ASM_IMMEDIATE_WORD_RANGE = 520,
  ASM_ODD_ORIGIN = 521,
  ASM_NOT_REGISTER_LIST = 522,
  ASM_REGISTER_LIST_IN_EXPRESSION = 523,
  ASM_SHIFT_COUNT = 524,
  ASM_UNDEFINED_SYMBOL = 769,
  ASM_DIVISION_BY_ZERO = 770,
  ASM_MULTIPLY_DEFINED = 771,
  ASM_REGISTER_LIST_UNDEFINED = 773,
  ASM_FORWARD_REFERENCE = 774,
  ASM_NEGATIVE_BLOCK_LENGTH = 775,
  ASM_INVALID_SYNTAX = 1025,
  ASM_INVALID_OPCODE = 1026,
  ASM_INVALID_ADDRESSING_MODE = 1027,
  ASM_LABEL_REQUIRED = 1028,
  ASM_PHASE_ERROR = 1029,
  ASM_SOURCE_TOO_LARGE = 1030,
};

constexpr int ASM_MAX_MESSAGES = 256;

// A source is a program for the 16 MiB address space of the MC68000; a file
// larger than that whole space is refused unread.
constexpr uint64_t ASM_SOURCE_MAX_BYTES = uint64_t{1} << 24;

// Assembles sourcePath, a name in the program's code page (ISO 8859-1, as
// the workbench's windows give it), into the ".h68" program file (and the
// ".lst" listing when createListing is set) beside it. Returns 1 when a file cannot be
// opened, otherwise the message code of the last line of pass 2. A source
// larger than ASM_SOURCE_MAX_BYTES gives ASM_SOURCE_TOO_LARGE as one error
// of no line, and no file is written. The counts are stored through the
// pointers that are not null (zero after a failure).
int Assemble(const char* sourcePath, uint8_t createListing, uint32_t* warnings, uint32_t* errors);

// What made the last run return 1, so the caller can say which file and why.
enum AsmFileFailure : int32_t {
  ASM_FILES_DONE = 0,  // the last run did not fail on a file
  ASM_SOURCE_NOT_OPENED = 1,
  ASM_SOURCE_NOT_READ = 2,
  ASM_LISTING_NOT_WRITTEN = 3,
  ASM_PROGRAM_NOT_WRITTEN = 4,
};

// The failure of the last run; for a source not opened or a file not
// written, *error receives the reason (an errno value or a code of
// platform/filewrite/file_error.h).
AsmFileFailure GetAsmFileFailure(int* error);

// The name of an output file of a source: prog.ASM gives prog<extension>,
// any other name gets the extension added.
std::string AsmOutputPath(const std::string& sourcePath, const char* extension);

// Copies message index (0-based, line order) of the last run. Returns false,
// leaving out untouched, for an index outside the messages kept.
bool GetAsmMessage(int index, AsmMessage* out);

// Writes the text of a code; line < 0 leaves out the " in line N" part.
// A code at or below 256 that has no text leaves out untouched.
void FormatAsmMessage(char out[256], int code, int line);
