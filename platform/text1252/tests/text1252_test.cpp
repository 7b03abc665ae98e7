/*
 * Checks the conversions between the single-byte code pages and UTF-8 in both directions, the
 * question marks that stand in for what cannot be converted, and the verdicts of Utf8Checker on
 * whole and split texts.
 */
#include "platform/text1252/text1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text1252, ConvertsBothWays) {
  EXPECT_EQ(Cp1252AUtf8("Funci\xF3n \x80 \x93x\x94 \xBF\xD1"), "Función € “x” ¿Ñ");
  EXPECT_EQ(Utf8ACp1252("Función € “x” ¿Ñ"), "Funci\xF3n \x80 \x93x\x94 \xBF\xD1");
  std::string todos;
  // Includes the five bytes without a character, which must come back unchanged too.
  for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
  EXPECT_EQ(Utf8ACp1252(Cp1252AUtf8(todos)), todos);
  // Latin-1 has C1 controls where Windows-1252 has its letters and signs.
  EXPECT_EQ(Latin1ToUtf8("Se\xF1" "al \x80\x9F \xFF.asm"), "Señal \u0080\u009F ÿ.asm");
}

TEST(Text1252, UnknownAndMalformedBecomeQuestionMarks) {
  // A well-formed character costs one question mark however many bytes it has; a broken sequence
  // costs one for its first byte, so the "(" after \xC3 survives.
  EXPECT_EQ(Utf8ACp1252("a→b😀c"), "a?b?c");
  EXPECT_EQ(Utf8ACp1252("x\xC3"), "x?");
  EXPECT_EQ(Utf8ACp1252("\xC3(y"), "?(y");
  EXPECT_EQ(Utf8ACp1252("\xFF"), "?");
}

// Among the malformed cases, C0 AF and E0 80 AF are overlong forms of "/", ED A0 80 is the
// surrogate U+D800 and F4 90 80 80 is U+110000.
TEST(Text1252, Utf8CheckerTellsWellFormedTexts) {
  const struct {
    std::string texto;
    bool valido;
    bool ascii;
  } casos[] = {
      {"", true, true},
      {"abc\n", true, true},
      {"Función € 😀", true, false},
      {"\xEF\xBB\xBFx", true, false},
      {"Funci\xF3n", false, false},
      {"x\xC3", false, false},
      {"\xC0\xAF", false, false},
      {"\xE0\x80\xAF", false, false},
      {"\xED\xA0\x80", false, false},
      {"\xF4\x90\x80\x80", false, false},
      {"\x80", false, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    Utf8Checker entero;
    entero.Add(caso.texto);
    EXPECT_EQ(entero.Valid(), caso.valido);
    EXPECT_EQ(entero.AsciiOnly(), caso.ascii);
    Utf8Checker aTrozos;  // a sequence split between two pieces
    for (char c : caso.texto) aTrozos.Add(std::string_view(&c, 1));
    EXPECT_EQ(aTrozos.Valid(), caso.valido);
  }
}

}  // namespace
