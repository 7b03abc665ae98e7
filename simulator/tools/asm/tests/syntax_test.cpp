/*
 * Checks how source lines are read, from labels and mnemonics down to operands and register lists.
 * The label tests assemble whole programs in an AsmWorkspace and look at the object bytes and
 * collected messages, and the mnemonic test uses single lines. The operand tests call
 * ParseEffectiveAddress and ParseRegisterList directly, so their fixture first has to set up the
 * global AsmRun and symbol table that a full assembly would otherwise prepare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "simulator/tools/asm/asm_operand.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

// The long that "DC.L name" on the last line writes, and the messages.
struct LabelCase {
  const char* source;
  const char* reference;
  // 0x100 in the rows that define the label, because the source line directly follows ORG $100. It
  // is not compared when code is nonzero.
  uint32_t value;
  int code;  // code of the message of the given line, 0 for none
  // Counts the ORG line as 1, so the line under test is 2.
  int codeLine;
};

constexpr LabelCase LABEL_CASES[] = {
    {"LOOP\n", "LOOP", 0x100, 0, 0},      // column 1 alone
    {"   LOOP:\n", "LOOP", 0x100, 0, 0},  // colon in any column
    {"  LOOP: NOP\n", "LOOP", 0x100, 0, 0},
    {"LOOP NOP\n", "LOOP", 0x100, 0, 0},
    {"LOOP\t* remark\n", "LOOP", 0x100, 0, 0},      // a comment after a label defines it
    {"LOOP ; remark\n", "LOOP", 0, 1026, 2},        // ";" is read as a mnemonic
    {"LOOPLOOPX NOP\n", "LOOPLOOPY", 0x100, 0, 0},  // 8 significant characters
};

TEST(AssemblerLabels, DefinitionRules) {
  for (const LabelCase& c : LABEL_CASES) {
    AsmWorkspace ws;
    ws.AssembleText(std::string(" ORG $100\n") + c.source + " DC.L " + c.reference + "\n", false);
    const ObjectBytes object = ParseObject(ws.ReadFile("prog.h68"));
    // Guards the n - 4 below, which would wrap around on a shorter object.
    ASSERT_GE(object.bytes.size(), 4u) << c.source;
    const size_t n = object.bytes.size();
    // DC.L is the last line, so its long is the last four bytes, high byte first, whether or not a
    // NOP was written before it.
    const uint32_t value = static_cast<uint32_t>(object.bytes[n - 4] << 24 | object.bytes[n - 3] << 16 |
                                                 object.bytes[n - 2] << 8 | object.bytes[n - 1]);
    const auto messages = AllMessages();
    if (c.code == 0) {
      EXPECT_TRUE(messages.empty()) << c.source;
      EXPECT_EQ(value, c.value) << c.source;
    } else {
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages[0].code, c.code) << c.source;
      EXPECT_EQ(messages[0].line, c.codeLine) << c.source;
      // A rejected line leaves its label undefined, so the DC.L after it must end the messages
      // with 769.
      EXPECT_EQ(messages.back().code, 769) << c.source;
    }
  }
}

TEST(AssemblerLabels, NopInColumnOneIsALabel) {
  AsmWorkspace ws;
  ws.AssembleText("NOP\n NOP\n DC.W NOP\n");
  EXPECT_EQ(ws.errors, 0u);
  // The label is 0, so the data is 4E71 followed by 0000. The count 07 covers two address bytes,
  // four data bytes and the checksum; 07+4E+71 = C6, whose complement is 39.
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS10700004E71000039\nS9030000FC\n");
}

// The first line gives the shared name the value 0 and the second would give it 2. The clash is
// reported once, on the second line, as 1029 and not as 771.
TEST(AssemblerLabels, NamesEqualInEightCharactersAreOneSymbol) {
  AsmWorkspace ws;
  ws.AssembleText("ABCDEFGH1 NOP\nABCDEFGH2 NOP\n");
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].line, 2);
  EXPECT_EQ(messages[0].code, 1029);
}

// Enough numbered labels to make the table grow several times while nodes
// are in use: every value survives, and a repeat is still caught.
TEST(AssemblerLabels, ManySimilarNamesKeepTheirValues) {
  constexpr int LABELS = 5000;
  std::string source;
  for (int i = 0; i < LABELS; ++i)
    source += "L" + std::to_string(100000 + i) + " DC.L L" + std::to_string(100000 + (i * 7919) % LABELS) + "\n";
  source += "L100042 NOP\n";
  AsmWorkspace ws;
  ws.AssembleText(source, false);
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].line, LABELS + 1);
  EXPECT_EQ(messages[0].code, 1029);
  const ObjectBytes object = ParseObject(ws.ReadFile("prog.h68"));
  // Leaves no room for the NOP on the repeated label's line, which must add no bytes.
  ASSERT_EQ(object.bytes.size(), 4u * LABELS);
  for (int i = 0; i < LABELS; ++i) {
    const size_t at = 4 * static_cast<size_t>(i);
    const uint32_t value = static_cast<uint32_t>(object.bytes[at] << 24 | object.bytes[at + 1] << 16 |
                                                 object.bytes[at + 2] << 8 | object.bytes[at + 3]);
    // Each DC.L takes four bytes from address 0, so label k is worth 4*k. For i = 1 the long must
    // be 4*2919 = 11676.
    ASSERT_EQ(value, 4u * static_cast<uint32_t>((i * 7919) % LABELS)) << i;
  }
}

// An unknown size letter is only a warning and word size is used: 3200 is MOVE.W D0,D1. Two size
// letters or a digit in the mnemonic are syntax errors (1025), while a well-formed but unknown
// name gives 1026.
TEST(AssemblerMnemonics, SuffixAndLengthRules) {
  EXPECT_EQ(AssembleOneLine(" MOVE.X D0,D1").code, 513);
  EXPECT_EQ(AssembleOneLine(" MOVE.X D0,D1").words, (std::vector<uint16_t>{0x3200}));
  EXPECT_EQ(AssembleOneLine(" MOVE.WL D0,D1").code, 1025);
  EXPECT_EQ(AssembleOneLine(" MOVE2 D0,D1").code, 1025);
  EXPECT_EQ(AssembleOneLine(" FOO").code, 1026);
  EXPECT_EQ(AssembleOneLine(" ILLEGALLY").words, (std::vector<uint16_t>{0x4AFC}));
  EXPECT_EQ(AssembleOneLine(" nop").words, (std::vector<uint16_t>{0x4E71}));
  EXPECT_EQ(AssembleOneLine(" NOP anything after").code, 0);
  EXPECT_EQ(AssembleOneLine(" NOP.").code, 513);
  EXPECT_EQ(AssembleOneLine(" MOVE.").code, 1025);
}

struct OperandCase {
  const char* text;
  uint32_t mode;
  int32_t value;
  uint8_t reg;
  // 0 to 7 for D0 to D7 and 8 to 15 for A0 to A7, so A2 is 10. It stays 0 in modes without an
  // index.
  uint8_t indexReg;
  // Index size in bytes, 4 for ".L" and otherwise 2, even when the operand has no index.
  uint8_t indexSize;
};

// A known address takes the short form only if it survives sign extension from 16 bits: -32768
// does, but $8000 is +32768 and needs the long form.
constexpr OperandCase OPERAND_CASES[] = {
    {"D3", AM_DN, 0, 3, 0, 2},
    {"A5", AM_AN, 0, 5, 0, 2},
    {"SP", AM_AN, 0, 7, 0, 2},
    {"(A2)", AM_IND, 0, 2, 0, 2},
    {"(SP)+", AM_POSTINC, 0, 7, 0, 2},
    {"-(A7)", AM_PREDEC, 0, 7, 0, 2},
    {"12(A1)", AM_DISP, 12, 1, 0, 2},
    {"-4(SP)", AM_DISP, -4, 7, 0, 2},
    {"4(A0,D1.L)", AM_INDEX, 4, 0, 1, 4},
    {"(A0,A2)", AM_INDEX, 0, 0, 10, 2},
    {"(A3,D4.W)", AM_INDEX, 0, 3, 4, 2},
    {"$10(PC)", AM_PC_DISP, 0x10, 0, 0, 2},
    {"8(PC,A1.L)", AM_PC_INDEX, 8, 0, 9, 4},
    {"$1234", AM_ABS_W, 0x1234, 0, 0, 2},
    {"-32768", AM_ABS_W, -32768, 0, 0, 2},
    {"$8000", AM_ABS_L, 0x8000, 0, 0, 2},
    {"#-5", AM_IMM, -5, 0, 0, 2},
    {"SR", AM_SR, 0, 0, 0, 2},
    {"CCR", AM_CCR, 0, 0, 0, 2},
    {"USP", AM_USP, 0, 0, 0, 2},
    {"SFC", AM_SFC, 0, 0, 0, 2},
    {"DFC", AM_DFC, 0, 0, 0, 2},
    {"VBR", AM_VBR, 0, 0, 0, 2},
};

class Operands : public ::testing::Test {
 protected:
  void SetUp() override {
    SymbolTableFree();
    AsmRun.pass2 = false;
    AsmRun.location = 0;
  }
  void TearDown() override { SymbolTableFree(); }
};

TEST_F(Operands, AddressingModes) {
  for (const OperandCase& c : OPERAND_CASES) {
    ParsedOperand op{};
    uint32_t code = 0;
    const char* end = ParseEffectiveAddress(c.text, &op, &code);
    ASSERT_NE(end, nullptr) << c.text;
    // The whole text must be consumed; a non-null end alone would let trailing characters pass.
    EXPECT_EQ(*end, '\0') << c.text;
    EXPECT_EQ(code, 0u) << c.text;
    EXPECT_EQ(op.mode, c.mode) << c.text;
    EXPECT_EQ(op.value, c.value) << c.text;
    EXPECT_EQ(op.reg, c.reg) << c.text;
    EXPECT_EQ(op.indexReg, c.indexReg) << c.text;
    EXPECT_EQ(op.indexSize, c.indexSize) << c.text;
  }
}

TEST_F(Operands, SyntaxFaultsAndSymbolsThatLookLikeRegisters) {
  // The expression evaluator accepts a ")" as the end of "5)", so the operand parser has to reject
  // the unmatched one itself.
  for (const char* text : {"(A0", "4(A0,D1.X)", "4(A0,X1)", "4(B0)", "#5)", "5)", "-(A0"}) {
    ParsedOperand op{};
    uint32_t code = 0;
    EXPECT_EQ(ParseEffectiveAddress(text, &op, &code), nullptr) << text;
    EXPECT_EQ(code, 1025u) << text;
  }
  ParsedOperand op{};
  uint32_t code = 0;
  // Register numbers stop at 7, so D8 is read as a symbol. Being undefined in pass 1, it takes the
  // long form with 259.
  ASSERT_NE(ParseEffectiveAddress("D8", &op, &code), nullptr);
  EXPECT_EQ(op.mode, AM_ABS_L);  // an unknown symbol named D8
  EXPECT_EQ(code, 259u);
}

struct ListCase {
  const char* text;
  uint16_t mask;
  uint32_t code;
};

// Bit n stands for Dn and bit 8+n for An. A range may run backwards or cross from D to A: "D6-A1"
// sets bits 6 to 9, 0x03C0. An undefined name gives 769 even in pass 1, where an expression would
// report 259.
constexpr ListCase LIST_CASES[] = {
    {"D0-D3/A0", 0x010F, 0}, {"A3-A1", 0x0E00, 0},  {"D6-A1", 0x03C0, 0}, {"D0/D2/A7", 0x8005, 0}, {"A7", 0x8000, 0},
    {"D0/", 0, 1025},        {"D0-D1-D2", 0, 1025}, {"D0-X", 0, 1025},    {"1D", 0, 1025},         {"UNDEF", 0, 769},
};

TEST_F(Operands, RegisterLists) {
  for (const ListCase& c : LIST_CASES) {
    uint16_t mask = 0;
    uint32_t code = 0;
    const char* end = ParseRegisterList(c.text, &mask, &code);
    EXPECT_EQ(code, c.code) << c.text;
    if (c.code != 1025) {
      ASSERT_NE(end, nullptr) << c.text;
      EXPECT_EQ(mask, c.mask) << c.text;
    }
  }
}

TEST_F(Operands, RegisterListSymbols) {
  uint32_t code = 0;
  // The symbol's value is the mask itself; the flag is what sets it apart from an ordinary number
  // such as PLAIN.
  DefineSymbol("REGS", 0x00FF, false, &code)->flags |= SYMBOL_REGISTER_LIST;
  DefineSymbol("PLAIN", 5, false, &code);
  uint16_t mask = 0;
  ParseRegisterList("REGS", &mask, &code);
  EXPECT_EQ(mask, 0x00FF);
  EXPECT_EQ(code, 0u);
  ParseRegisterList("PLAIN", &mask, &code);
  // A symbol that is no register list yields this fixed mask along with 522, not its own value 5.
  EXPECT_EQ(mask, 0x1234);
  EXPECT_EQ(code, 522u);

  // In pass 2 a list whose REG line lies further down is not yet usable.
  AsmRun.pass2 = true;
  // Clears the 522 left by the call before, so that 773 can only come from the next one.
  code = 0;
  ParseRegisterList("REGS", &mask, &code);
  EXPECT_EQ(code, 773u);
}

}  // namespace
