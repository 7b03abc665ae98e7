#include "platform/text1252/text1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text1252, ConvertsBothWays) {
  EXPECT_EQ(Cp1252AUtf8("Funci\xF3n \x80 \x93x\x94 \xBF\xD1"), "Función € “x” ¿Ñ");
  EXPECT_EQ(Utf8ACp1252("Función € “x” ¿Ñ"), "Funci\xF3n \x80 \x93x\x94 \xBF\xD1");
  std::string todos;
  for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
  EXPECT_EQ(Utf8ACp1252(Cp1252AUtf8(todos)), todos);
}

TEST(Text1252, UnknownAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ACp1252("a→b😀c"), "a?b?c");
  EXPECT_EQ(Utf8ACp1252("x\xC3"), "x?");
  EXPECT_EQ(Utf8ACp1252("\xC3(y"), "?(y");
  EXPECT_EQ(Utf8ACp1252("\xFF"), "?");
}

}  // namespace
