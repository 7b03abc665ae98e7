/*
 * Pins down the text FormatAsmMessage writes for a message code: a WARNING or ERROR prefix, the
 * line number unless it is negative, and the wording of that code. A table covers the codes with
 * and without a wording of their own, and the other tests cover the limits of the line number and
 * of the code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simulator/tools/asm/assembler.h"

namespace {

struct MessageCase {
  int code;
  const char* text;
};

// The prefix does not follow from the code's range alone: 513 and 600 are warnings, while 514 to
// 524 between them are errors. Texts are compared character by character, so a change of wording
// needs the same change here.
constexpr MessageCase MESSAGE_CASES[] = {
    {257, "WARNING in line 12: ASCII constant exceeds 4 characters"},
    {258, "WARNING in line 12: Numeric constant exceeds 32 bits"},
    {259, "WARNING in line 12: Evaluation of expression could not be completed"},
    {513, "WARNING in line 12: Invalid size code"},
    {514, "ERROR in line 12: MOVEQ instruction constant out of range"},
    {515, "ERROR in line 12: Invalid vector number"},
    {516, "ERROR in line 12: Branch instruction displacement is out of range or invalid"},
    {517, "ERROR in line 12: Displacement out of range"},
    {518, "ERROR in line 12: Absolute address exceeds 16 bits"},
    {519, "ERROR in line 12: Immediate data exceeds 8 bits"},
    {520, "ERROR in line 12: Immediate data exceeds 16 bits"},
    {521, "ERROR in line 12: Origin value is odd (Location counter set to next highest address)"},
    {522, "ERROR in line 12: The symbol specified is not a register list symbol"},
    {523, "ERROR in line 12: Register list symbol used in an expression"},
    {524, "ERROR in line 12: Invalid constant shift count"},
    {769, "ERROR in line 12: Undefined symbol"},
    {770, "ERROR in line 12: Division by zero attempted"},
    {771, "ERROR in line 12: Symbol multiply defined"},
    {773, "ERROR in line 12: Register list symbol not previously defined"},
    {774, "ERROR in line 12: Forward references not allowed with this directive"},
    {775, "ERROR in line 12: Block length is less that zero"},
    {1025, "ERROR in line 12: Invalid syntax"},
    {1026, "ERROR in line 12: Invalid opcode"},
    {1027, "ERROR in line 12: Invalid addressing mode"},
    {1028, "ERROR in line 12: Label required with this directive"},
    {1029, "ERROR in line 12: Symbol value differs between first and second pass"},
    {1030, "ERROR in line 12: Source file exceeds 16 MB, the whole address space"},
    // Codes without a text of their own, by class.
    {772, "ERROR in line 12: No message defined"},
    {2000, "ERROR in line 12: No message defined"},
    {600, "WARNING in line 12: No message defined"},
    {300, "WARNING in line 12: No message defined"},
};

TEST(AssemblerMessages, EveryCodeHasItsTextAndPrefix) {
  for (const MessageCase& c : MESSAGE_CASES) {
    // A fresh buffer for each row keeps the text of one code from passing for the next.
    char out[256] = "";
    FormatAsmMessage(out, c.code, 12);
    EXPECT_STREQ(out, c.text) << c.code;
  }
}

TEST(AssemblerMessages, NegativeLineLeavesOutTheLineNumber) {
  char out[256] = "";
  FormatAsmMessage(out, 1026, -1);
  EXPECT_STREQ(out, "ERROR: Invalid opcode");
  // The buffer still holds the previous message, so this also shows that the new text replaces it
  // and is not appended.
  FormatAsmMessage(out, 257, -5);
  EXPECT_STREQ(out, "WARNING: ASCII constant exceeds 4 characters");
  FormatAsmMessage(out, 513, 0);
  EXPECT_STREQ(out, "WARNING in line 0: Invalid size code");
}

// 256 is the last code without a message and 257 the first with one. Since nothing is written for
// the lower codes, not even a terminator, a caller must give the buffer a content of its own
// beforehand.
TEST(AssemblerMessages, CodesAtOrBelow256LeaveTheTextUntouched) {
  char out[256] = "untouched";
  FormatAsmMessage(out, 256, 1);
  EXPECT_STREQ(out, "untouched");
  FormatAsmMessage(out, 0, 1);
  EXPECT_STREQ(out, "untouched");
}

}  // namespace
