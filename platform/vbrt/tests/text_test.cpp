#include "platform/vbrt/text.h"

#include <gtest/gtest.h>

namespace vbrt {
namespace {

// Paths reach the messages as the file system spells them: a student's
// "Matemáticas" must read as such, while what could upset a message box
// (controls, broken bytes) shows as its code.
TEST(PrintableTest, KeepsCharactersAndEscapesTheRest) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"/opt/Matemáticas/Versión 7", "/opt/Matemáticas/Versión 7"},
      {"€ and 中", "€ and 中"},
      {"tab\there", "tab\\x09here"},
      {"latin1 \xE1 byte", "latin1 \\xE1 byte"},
      {"cut \xC3", "cut \\xC3"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"overlong \xE0\x82\xA0", "overlong \\xE0\\x82\\xA0"},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"C1 \xC2\x85", "C1 \\xC2\\x85"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Printable(c.text), c.shown);
  }
}

TEST(PrintableTest, CutsBetweenCharacters) {
  EXPECT_EQ(Printable("ñññ", 5), "ññ...");
  EXPECT_EQ(Printable("abc", 3), "abc");
}

}  // namespace
}  // namespace vbrt
