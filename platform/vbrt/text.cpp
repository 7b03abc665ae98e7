/*
 * Compares, trims and escapes text without looking at the locale. Case folding changes A to Z
 * alone, so bytes of UTF-8 sequences pass through untouched. Printable walks the text, asking
 * PrintableCharacterLength at each position whether a whole character can be copied or a single
 * byte must be escaped.
 */
#include "platform/vbrt/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vbrt {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the character text starts with when it shows as itself: a
// printable ASCII byte, or a whole UTF-8 sequence of a character that is no
// control; 0 otherwise.
size_t PrintableCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, the least code that needs so many bytes: E0 82 A0 decodes to 0xA0, below
  // 0x800, so it is overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  // Codes 0x80 to 0x9F are controls too, so C2 85 is refused though well formed.
  return valid && code >= 0xA0 ? length : 0;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Fold);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  // Blank or empty text ends here, before npos could reach substr.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Printable(std::string_view text, size_t limit) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = PrintableCharacterLength(text.substr(at));
    std::string piece;
    if (length > 0) {
      piece = text.substr(at, length);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
      piece = escaped;
    }
    // The dots come on top of limit: with 5, "ñññ" stops at 4 bytes and returns 7.
    if (out.size() + piece.size() > limit) return out + "...";
    out += piece;
    // After an escape only one byte is skipped, so the next is judged afresh.
    at += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace vbrt
