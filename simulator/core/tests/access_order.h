#pragma once
// One instruction per row, run from the logging device with A0 at 0xFF8000,
// so its fetches and operand accesses land in one log:
//
//   const AccessOrderCase cases[] = {
//       {"NEG.W (A0)+ reads then writes", {0x4458}, {"rw ff0000", "rw ff8000", "ww ff8000"}},
//   };
//   for (const AccessOrderCase& c : cases) RunOrderCase(c);

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "simulator/core/tests/cpu_fixture.h"
#include "simulator/core/tests/logging_device.h"

struct AccessOrderCase {
  const char* name;
  std::initializer_list<uint16_t> code;
  std::vector<std::string> log;
};

class AccessOrderFixture : public CpuFixture {
 protected:
  static constexpr uint32_t OPERAND = 0xFF8000;

  void SetUp() override {
    CpuFixture::SetUp();
    logging_device::Register();
  }

  static void RunOrderCase(const AccessOrderCase& c) {
    SCOPED_TRACE(c.name);
    logging_device::Log.clear();
    CpuPc = logging_device::BASE;
    CpuRegs[REG_A0] = OPERAND;
    logging_device::PokeWords(logging_device::BASE, c.code);
    CpuStep();
    EXPECT_EQ(logging_device::Log, c.log);
  }
};
