// NOT, TST, TAS, SWAP; AND, OR, EOR and their immediate forms.
// CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Logic = StepCaseFixture;

constexpr Size B = Size::BYTE;
constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// NOT, TST and SWAP take N and Z from the result, clear V and C and leave X alone. In the first
// row 0xFF becomes 0x00, so flags of 0x1F end as 0x14, which is X and Z. TAS differs: its flags
// describe the byte before bit 7 is set, so D0 of 0x00 ends as 0x80 with Z set and N clear.
TEST_F(Logic, NotTstTasSwap) {
  // A faulted read counts as 0, and the flags still follow from it. NOT complements that 0 to 0xFF
  // and wants N, while TAS tests the 0 itself and wants Z. SWAP judges the whole long after the
  // exchange: 0x00008000 turns into 0x80000000, so the old bit 15 decides N.
  const StepCase cases[] = {
      {.name = "NOT.B 0xFF keeps the upper bits and X", .code = {0x4600}, .regs = {{REG_D0, 0x123456FF}},
       .ccr = 0x1F, .wantRegs = {{REG_D0, 0x12345600}}, .wantCcr = 0x14},
      {.name = "NOT.W 0", .code = {0x4640}, .ccr = 0x07, .wantRegs = {{REG_D0, 0xFFFF}}, .wantCcr = 0x08},
      {.name = "NOT.W D1 keeps the upper word", .code = {0x4641}, .regs = {{REG_D1, 0x12340000}},
       .wantRegs = {{REG_D1, 0x1234FFFF}}, .wantCcr = 0x08},
      {.name = "NOT.L (A0)", .code = {0x4690}, .regs = {{REG_A0, 0x2000}}, .mem = {{0x2000, L, 0x0F0F0F0F}},
       .wantMem = {{0x2000, L, 0xF0F0F0F0}}, .wantCcr = 0x08},
      {.name = "NOT.B (A7)+ steps by 2", .code = {0x461F}, .mem = {{STACK, B, 0xFF}},
       .wantRegs = {{REG_A7, STACK + 2}}, .wantMem = {{STACK, B, 0}}, .wantCcr = 0x04},
      {.name = "NOT.B at an unserved address: N from the complement of 0", .code = {0x4610},
       .regs = {{REG_A0, UNMAPPED}}, .wantCcr = 0x08, .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
      {.name = "TST.L 0x80000000", .code = {0x4A80}, .regs = {{REG_D0, 0x80000000}}, .ccr = 0x17,
       .wantCcr = 0x18},
      {.name = "TST.B -(A7) steps by 2", .code = {0x4A27}, .mem = {{STACK - 2, B, 0}},
       .wantRegs = {{REG_A7, STACK - 2}}, .wantCcr = 0x04},
      {.name = "TST.W (16,A0) writes nothing", .code = {0x4A68, 0x0010}, .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2010, W, 0x8000}}, .wantMem = {{0x2010, W, 0x8000}}, .wantCcr = 0x08},
      {.name = "TAS D0 of 0x00", .code = {0x4AC0}, .regs = {{REG_D0, 0x12345600}}, .ccr = 0x13,
       .wantRegs = {{REG_D0, 0x12345680}}, .wantCcr = 0x14},
      {.name = "TAS D0 of 0xFF", .code = {0x4AC0}, .regs = {{REG_D0, 0xFF}}, .wantCcr = 0x08},
      {.name = "TAS (A7)+ steps by 2", .code = {0x4ADF}, .mem = {{STACK, B, 0x01}},
       .wantRegs = {{REG_A7, STACK + 2}}, .wantMem = {{STACK, B, 0x81}}},
      {.name = "TAS (A3)+ steps by 1", .code = {0x4ADB}, .regs = {{REG_A3, 0x2000}}, .mem = {{0x2000, B, 0}},
       .wantRegs = {{REG_A3, 0x2001}}, .wantMem = {{0x2000, B, 0x80}}, .wantCcr = 0x04},
      {.name = "TAS at an unserved address: Z from 0", .code = {0x4AD0}, .regs = {{REG_A0, UNMAPPED}},
       .wantCcr = 0x04, .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
      {.name = "SWAP", .code = {0x4840}, .regs = {{REG_D0, 0x12345678}}, .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0x56781234}}, .wantCcr = 0x10},
      {.name = "SWAP D7 moves bit 15 to the sign", .code = {0x4847}, .regs = {{REG_D7, 0x8000}},
       .wantRegs = {{REG_D7, 0x80000000}}, .wantCcr = 0x08},
      {.name = "SWAP of 0", .code = {0x4843}, .wantCcr = 0x04},
  };
  // Rows leave out registers that must start at 0, so they depend on RunCase starting each one
  // from a clean state. NOT.W 0 wants 0x0000FFFF in D0, although the row before it ends with
  // 0x12345600 there and a word operation keeps the upper half.
  for (const StepCase& c : cases) RunCase(c);
}

// Operations narrower than a long must change only the low part of the register: EORI.B #0xFF
// turns 0x12345678 into 0x12345687, since 0x78 ^ 0xFF is 0x87. N is bit 7, 15 or 31 of the result
// according to size, so that byte result sets N although bit 31 of D0 is clear.
TEST_F(Logic, RegisterForms) {
  // AND and OR name the destination register in bits 11 to 9 and the source in the low six bits,
  // while EOR has them the other way round: 0xC001 is AND.B D1,D0 but 0xB340 is EOR.W D1,D0. A
  // byte immediate still fills a whole extension word, so 0xFF01 supplies just 0x01 and 0x1200
  // becomes 0x1201.
  const StepCase cases[] = {
      {.name = "AND.B D1,D0", .code = {0xC001}, .regs = {{REG_D0, 0x123456F0}, {REG_D1, 0x0F}}, .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0x12345600}}, .wantCcr = 0x14},
      {.name = "OR.W D2,D3 keeps the upper word", .code = {0x8642}, .regs = {{REG_D3, 0xFFFF0000}, {REG_D2, 0x8000}},
       .wantRegs = {{REG_D3, 0xFFFF8000}}, .wantCcr = 0x08},
      {.name = "EOR.L D2,D2", .code = {0xB582}, .regs = {{REG_D2, 0x12345678}}, .ccr = 0x0B,
       .wantRegs = {{REG_D2, 0}}, .wantCcr = 0x04},
      {.name = "EOR.W D1,D0", .code = {0xB340}, .regs = {{REG_D0, 0x00FF00FF}, {REG_D1, 0xFFFF}},
       .wantRegs = {{REG_D0, 0x00FFFF00}}, .wantCcr = 0x08},
      {.name = "EORI.B #0xFF,D0", .code = {0x0A00, 0x00FF}, .regs = {{REG_D0, 0x12345678}},
       .wantRegs = {{REG_D0, 0x12345687}}, .wantCcr = 0x08},
      {.name = "ANDI.L #0xFFFF0000,D5", .code = {0x0285, 0xFFFF, 0x0000}, .regs = {{REG_D5, 0xFFFF}},
       .ccr = 0x13, .wantRegs = {{REG_D5, 0}}, .wantCcr = 0x14},
      {.name = "ORI.W #0x8000,D7", .code = {0x0047, 0x8000}, .regs = {{REG_D7, 0xAAAA0001}},
       .wantRegs = {{REG_D7, 0xAAAA8001}}, .wantCcr = 0x08},
      {.name = "AND.W #0x00FF,D0", .code = {0xC07C, 0x00FF}, .regs = {{REG_D0, 0x1234ABCD}},
       .wantRegs = {{REG_D0, 0x123400CD}}},
      {.name = "AND.L #imm,D0 reads one long", .code = {0xC0BC, 0x0F0F, 0xF0F0}, .regs = {{REG_D0, 0xFFFFFFFF}},
       .wantRegs = {{REG_D0, 0x0F0FF0F0}}},
      {.name = "OR.B #imm,D0 takes the low byte of its word", .code = {0x803C, 0xFF01},
       .regs = {{REG_D0, 0x1200}}, .wantRegs = {{REG_D0, 0x1201}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Each form reads the operand, combines it and writes it back to the same address, so a
// postincrement or predecrement must step the register once for the pair of accesses. A byte step
// of A7 is 2, which keeps the stack pointer even; A3 shows that other address registers step by 1.
TEST_F(Logic, MemoryForms) {
  // The immediate comes before the extension words of the address: 0x0078, 0x8000, 0x2000 is ORI.W
  // #0x8000 to address 0x2000. In the two fault rows the operand reads as 0, so AND gives 0 with
  // Z, and OR gives D0 itself, 0x8000 with N. The fault wanted is the one from the read, although
  // a write to the same address would follow.
  const StepCase cases[] = {
      {.name = "ANDI.B #0x0F,(A7)+ steps by 2", .code = {0x021F, 0x000F}, .mem = {{STACK, B, 0xFF}},
       .wantRegs = {{REG_A7, STACK + 2}}, .wantMem = {{STACK, B, 0x0F}}},
      {.name = "ANDI.B #0x0F,(A3)+ steps by 1", .code = {0x021B, 0x000F}, .regs = {{REG_A3, 0x2000}},
       .mem = {{0x2000, B, 0xFF}}, .wantRegs = {{REG_A3, 0x2001}}, .wantMem = {{0x2000, B, 0x0F}}},
      {.name = "ANDI.W #0x0F,(A3)+", .code = {0x025B, 0x000F}, .regs = {{REG_A3, 0x2000}},
       .mem = {{0x2000, W, 0x1234}}, .wantRegs = {{REG_A3, 0x2002}}, .wantMem = {{0x2000, W, 0x0004}}},
      {.name = "ANDI.L #0x0F,-(A3)", .code = {0x02A3, 0x0000, 0x000F}, .regs = {{REG_A3, 0x2004}},
       .mem = {{0x2000, L, 0xFFFFFFFF}}, .wantRegs = {{REG_A3, 0x2000}}, .wantMem = {{0x2000, L, 0x0F}}},
      {.name = "ORI.W #0x8000,abs.W", .code = {0x0078, 0x8000, 0x2000}, .mem = {{0x2000, W, 0x0001}},
       .wantMem = {{0x2000, W, 0x8001}}, .wantCcr = 0x08},
      {.name = "EORI.L #imm,(4,A0,D0.W)", .code = {0x0AB0, 0xFFFF, 0x0000, 0x0004}, .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2004, L, 0xFFFF1234}}, .wantMem = {{0x2004, L, 0x00001234}}},
      {.name = "OR.B D0,(A0)", .code = {0x8110}, .regs = {{REG_D0, 0x81}, {REG_A0, 0x2000}},
       .mem = {{0x2000, B, 0x02}}, .wantMem = {{0x2000, B, 0x83}}, .wantCcr = 0x08},
      {.name = "AND.L D1,(4,A0)", .code = {0xC3A8, 0x0004}, .regs = {{REG_D1, 0x0FF00FF0}, {REG_A0, 0x2000}},
       .mem = {{0x2004, L, 0xFF00FF00}}, .wantMem = {{0x2004, L, 0x0F000F00}}},
      {.name = "EOR.B D1,-(A7) steps by 2", .code = {0xB327}, .regs = {{REG_D1, 0xFF}},
       .mem = {{STACK - 2, B, 0x0F}}, .wantRegs = {{REG_A7, STACK - 2}}, .wantMem = {{STACK - 2, B, 0xF0}},
       .wantCcr = 0x08},
      {.name = "AND.W D0,(A0) at an unserved address gives 0", .code = {0xC150},
       .regs = {{REG_D0, 0xFFFF}, {REG_A0, UNMAPPED}}, .wantCcr = 0x04,
       .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
      {.name = "OR.W D0,(A0) at an odd address gives D0", .code = {0x8150},
       .regs = {{REG_D0, 0x8000}, {REG_A0, 0x2001}}, .wantCcr = 0x08,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x2001, FAULT_READ}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Logic, WordsOutsideTheFormsStayIllegal) {
  // These words fall into groups: address registers as operands (0x4648 is NOT.W A0), PC-relative
  // or immediate operands where a form takes none (0x4A3A, 0xB13C), the size bits 11 in the
  // immediate group (0x00C0, 0x02C0, 0x0AC0), and register operands in the memory direction of AND
  // and OR (0xC180, 0x8140). A decoder that matches an opcode too broadly would run one of them
  // instead of raising the illegal instruction exception.
  for (uint16_t w : {0x4648, 0x4A3A, 0x4A3C, 0x4AC8, 0x4AFA, 0xC048, 0x8048, 0xC180, 0x8140, 0x8148, 0xB13C,
                     0x003A, 0x0A3A, 0x023B, 0x00C0, 0x02C0, 0x0AC0, 0x0008})
    ExpectIllegal(w);
}

using LogicOrder = AccessOrderFixture;

// The code runs from the logging device, so opcode and immediate fetches appear in the log among
// the operand accesses. The wanted addresses put A0 at 0xFF8000 at the start, and -(A0) with a
// byte therefore touches 0xFF7FFF.
TEST_F(LogicOrder, AccessOrders) {
  // Byte immediates to (A0), (A0)+ and -(A0) read the operand before fetching the immediate. Word
  // and long sizes, and the byte form with a displacement, fetch the immediate first, so both the
  // size and the mode choose the order. A long immediate is logged as one "rl" access, not as two
  // words. TST must show no write at all, and TAS must show a separate byte read and byte write.
  const AccessOrderCase cases[] = {
      {"ORI.B #0x80,(A0) reads the byte before the immediate", {0x0010, 0x0080},
       {"rw ff0000", "rb ff8000", "rw ff0002", "wb ff8000"}},
      {"ANDI.B #1,-(A0) reads the byte before the immediate", {0x0220, 0x0001},
       {"rw ff0000", "rb ff7fff", "rw ff0002", "wb ff7fff"}},
      {"EORI.B #1,(A0)+ reads the byte before the immediate", {0x0A18, 0x0001},
       {"rw ff0000", "rb ff8000", "rw ff0002", "wb ff8000"}},
      {"ORI.W #0x8000,(A0) fetches the immediate first", {0x0050, 0x8000},
       {"rw ff0000", "rw ff0002", "rw ff8000", "ww ff8000"}},
      {"ANDI.L #1,(A0) fetches the immediate first", {0x0290, 0x0000, 0x0001},
       {"rw ff0000", "rl ff0002", "rl ff8000", "wl ff8000"}},
      {"EORI.B #1,(2,A0) fetches the immediate first", {0x0A28, 0x0001, 0x0002},
       {"rw ff0000", "rw ff0002", "rw ff0004", "rb ff8002", "wb ff8002"}},
      {"AND.W D0,(A0) reads then writes", {0xC150}, {"rw ff0000", "rw ff8000", "ww ff8000"}},
      {"TST.W (A0) only reads", {0x4A50}, {"rw ff0000", "rw ff8000"}},
      {"TAS (A0) reads then writes in two accesses", {0x4AD0}, {"rw ff0000", "rb ff8000", "wb ff8000"}},
  };
  for (const AccessOrderCase& c : cases) RunOrderCase(c);
}

}  // namespace
