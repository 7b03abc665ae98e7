#pragma once
// A processor ready to run single instructions: supervisor mode, PC at CODE,
// A7 at STACK, and a vector table in which vector n leads to HandlerAddress(n).
// Words are poked straight into RAM, so a test can lay out any program.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/opcode_table.h"
#include "simulator/core/ram.h"

class CpuFixture : public ::testing::Test {
 public:
  static constexpr uint32_t CODE = 0x1000;
  static constexpr uint32_t STACK = 0x8000;
  static constexpr uint32_t USER_STACK = 0x6000;
  static constexpr uint32_t UNMAPPED = 0x900000;

  static constexpr uint32_t HandlerAddress(int vector) { return 0x40000 + 0x10 * static_cast<uint32_t>(vector); }

 protected:
  void SetUp() override {
    CpuInit();
    PokeLong(0, STACK);
    PokeLong(4, CODE);
    for (int v = VEC_BUS_ERROR; v < 256; ++v) PokeLong(4 * static_cast<uint32_t>(v), HandlerAddress(v));
    CpuReset();
  }
  void TearDown() override { CpuShutdown(); }

  static void PokeWord(uint32_t a, uint16_t w) { RamStoreWordAt(a, w); }
  static void PokeLong(uint32_t a, uint32_t v) { RamStoreLongAt(a, v); }
  static void PokeWords(uint32_t a, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
      PokeWord(a, w);
      a += 2;
    }
  }
  // Memory as stored, breakpoint opcodes included.
  static uint16_t PeekWord(uint32_t a) { return RamWordAt(a); }
  static uint32_t PeekLong(uint32_t a) { return RamLongAt(a); }

  // The word and the long at A7 + offset.
  static uint16_t StackWord(uint32_t offset) { return PeekWord(CpuRegs[REG_A7] + offset); }
  static uint32_t StackLong(uint32_t offset) { return PeekLong(CpuRegs[REG_A7] + offset); }

  // Places the instruction's words at PC and single-steps it.
  static void Run(std::initializer_list<uint16_t> words) {
    PokeWords(CpuPc, words);
    CpuStep();
  }

  // Starts a run unless one is going and turns it until it stops; false when
  // it is still running after maxSteps instructions.
  static bool RunUntilStop(int maxSteps = 1000) {
    if (!CpuIsRunning() && !CpuStart()) return false;
    for (int i = 0; i < maxSteps && CpuIsRunning(); ++i) CpuRunStep();
    return !CpuIsRunning();
  }

  static void EnterUserMode(uint32_t usp = USER_STACK) {
    CpuUsp = usp;
    CpuSetSupervisor(0);
  }

  // For tests of the cycle itself: serve one word with a stand-in handler,
  // entered as the table's own entries are (the table is rebuilt by the next
  // CpuInit).
  static void SetHandler(uint16_t word, OpcodeHandler handler) {
    StandIns()[word] = handler;
    OpcodeTable[word] = StandInEntry;
  }

 private:
  static OpcodeHandler* StandIns() {
    static OpcodeHandler handlers[0x10000];
    return handlers;
  }
  static void StandInEntry(uint16_t word) {
    StandIns()[word](word);
    OpcodeAfterHandler();
  }

 public:
};
