/*
 * Checks EvaluateExpression for its value, known flag, message code and failure, mostly from a
 * table of texts. Results depend on the pass and location in the global AsmRun and on a global
 * symbol table, so the fixture resets both before each test. The last tests assemble whole lines
 * to show how a known or unknown result picks the address size of JMP.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "simulator/tools/asm/asm_expr.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

struct ExprCase {
  const char* text;
  int32_t value;
  bool known;
  // Message code, 0 for none. It is independent of fails: "$123456789" reports 258 and still
  // yields 0x23456789.
  uint32_t code;
  bool fails;  // returns none
};

class Expressions : public ::testing::Test {
 protected:
  void SetUp() override {
    SymbolTableFree();
    AsmRun.pass2 = false;
    AsmRun.location = 0x1234;
  }
  void TearDown() override { SymbolTableFree(); }

  void Check(const ExprCase& c) {
    // No row expects -99, so a value the evaluator fails to store shows up as a mismatch.
    int32_t value = -99;
    bool known = false;
    uint32_t code = 0;
    const char* end = EvaluateExpression(c.text, &value, &known, &code);
    EXPECT_EQ(end == nullptr, c.fails) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
    if (!c.fails) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(known, c.known) << c.text;
    }
  }
};

// Worked row: "1+2*3<<1-1" shifts first (3<<1 = 6), then multiplies (2*6 = 12), then adds and
// subtracts (1+12-1 = 12). Three characters are padded on the right to a long, so 'ABC' is
// 0x41424300; of five, the last four stay.
constexpr ExprCase PASS1_CASES[] = {
    // Precedence: shifts, then and/or, then multiply/divide, then add/subtract.
    {"1+2*3", 7, true, 0, false},
    {"1<<2+1", 5, true, 0, false},
    {"6&3+1", 3, true, 0, false},
    {"6!1*2", 14, true, 0, false},
    {"7-2-1", 4, true, 0, false},
    {"16/4/2", 2, true, 0, false},
    {"2*(3+4)", 14, true, 0, false},
    {"1+2*3<<1-1", 12, true, 0, false},
    // Unary minus and complement.
    {"-5/2", -2, true, 0, false},
    {"-5\\2", -1, true, 0, false},
    {"~0", -1, true, 0, false},
    {"-(2+3)*2", -10, true, 0, false},
    {"--3", 3, true, 0, false},
    {"+3", 0, false, 1025, true},
    // Shifts take the count modulo 32; ">>" keeps the sign.
    {"1<<33", 2, true, 0, false},
    {"-8>>1", -4, true, 0, false},
    {"1<2", 0, false, 1025, true},
    // Number forms and their overflow.
    {"$FFFFFFFF", -1, true, 0, false},
    {"$123456789", 0x23456789, true, 258, false},
    {"4294967295", -1, true, 0, false},
    {"4294967296", 0, true, 258, false},
    {"%1011", 11, true, 0, false},
    {"@777", 511, true, 0, false},
    {"%2", 0, false, 1025, true},
    {"@8", 0, false, 1025, true},
    {"$G", 0, false, 1025, true},
    {"%1111111111111111111111111111111111", -1, true, 258, false},
    // Character constants of 1 to 5 characters.
    {"'A'", 0x41, true, 0, false},
    {"''''", 0x27, true, 0, false},
    {"'AB'", 0x4142, true, 0, false},
    {"'ABC'", 0x41424300, true, 0, false},
    {"'ABCD'", 0x41424344, true, 0, false},
    {"'ABCDE'", 0x42434445, true, 257, false},
    {"''", 0, false, 1025, true},
    {"'AB", 0, false, 1025, true},
    // The location counter, and what may end an expression.
    {"*", 0x1234, true, 0, false},
    {"*+2", 0x1236, true, 0, false},
    {"3,", 3, true, 0, false},
    {"3)", 3, true, 0, false},
    {"3(", 3, true, 0, false},
    {"3X", 0, false, 1025, true},
    {"1+", 0, false, 1025, true},
    // Host-safe arithmetic.
    {"$80000000/-1", INT32_MIN, true, 0, false},
    {"$80000000\\-1", 0, true, 0, false},
    {"$7FFFFFFF+1", INT32_MIN, true, 0, false},
    {"$10000*$10000", 0, true, 0, false},
    // A zero divisor or an undefined symbol makes the expression unknown.
    {"5/0", 0, false, 259, false},
    {"5\\0+1", 0, false, 259, false},
    {"UNDEF+1", 0, false, 259, false},
    {"(UNDEF)", 0, false, 259, false},
};

TEST_F(Expressions, Pass1Table) {
  for (const ExprCase& c : PASS1_CASES) Check(c);
}

// Where pass 1 reports 259 for either cause, pass 2 tells them apart, and the evaluator still
// returns a non-null end.
TEST_F(Expressions, Pass2ReportsZeroDivisorAndUndefinedSymbols) {
  AsmRun.pass2 = true;
  Check({"5/0", 0, false, 770, false});
  Check({"UNDEF*2", 0, false, 769, false});
}

TEST_F(Expressions, SymbolsAreKnownInPass2OnlyOnceDefined) {
  uint32_t code = 0;
  DefineSymbol("BACK", 0x100, false, &code);
  DefineSymbol("FORWARD", 0x200, false, &code);
  Check({"BACK+FORWARD", 0x300, true, 0, false});

  AsmRun.pass2 = true;
  // Only BACK is defined again, so FORWARD plays a symbol whose line pass 2 has not reached.
  // Repeating the same value must raise no message.
  DefineSymbol("BACK", 0x100, true, &code);
  EXPECT_EQ(code, 0u);
  // A forward reference keeps the pass-1 value but is not known.
  Check({"BACK+FORWARD", 0x300, false, 0, false});
  Check({"BACK", 0x100, true, 0, false});
}

// LONGNAMEXYZ is cut to LONGNAME and finds 7. In the second text ".", "_", "$" and the digit
// belong to the name, which ends at "+" and is merely undefined.
TEST_F(Expressions, NamesHaveEightSignificantCharacters) {
  uint32_t code = 0;
  DefineSymbol("LONGNAME", 7, false, &code);
  Check({"LONGNAMEXYZ", 7, true, 0, false});
  Check({".A_1$+1", 0, false, 259, false});
}

TEST_F(Expressions, RegisterListSymbolInExpression) {
  uint32_t code = 0;
  SymbolNode* node = DefineSymbol("REGS", 0xFF, false, &code);
  node->flags |= SYMBOL_REGISTER_LIST;
  // The symbol counts as 0, not as its mask 0xFF, so the sum is 1.
  Check({"REGS+1", 1, true, 523, false});
}

TEST(ExpressionFiles, DivisionByZeroIsUnknownInBothPasses) {
  // Unknown in pass 1 and in pass 2: absolute long both times, 770 reported.
  const LineResult r = AssembleOneLine(" JMP 4/0");
  EXPECT_EQ(r.code, 770);
  EXPECT_EQ(r.words, (std::vector<uint16_t>{0x4EF9, 0x0000, 0x0000}));
}

TEST(ExpressionFiles, ForwardReferencesTakeTheLongForm) {
  // The long JMP takes 6 bytes and DS.W 1 two more, so FWD is 0x1000 + 8 = 0x1008. That would fit
  // in a word, but the size chosen while FWD was unknown must hold in pass 2, or later labels
  // would move.
  const LineResult forward = AssembleOneLine(" JMP FWD", 0x1000, "", " DS.W 1\nFWD NOP\n");
  EXPECT_EQ(forward.code, 0);
  EXPECT_EQ(forward.words, (std::vector<uint16_t>{0x4EF9, 0x0000, 0x1008}));
  const LineResult backward = AssembleOneLine(" JMP BACK", 0x1000, "BACK EQU $800\n");
  EXPECT_EQ(backward.words, (std::vector<uint16_t>{0x4EF8, 0x0800}));
}

}  // namespace
