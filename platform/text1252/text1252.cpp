/*
 * Converts texts through code points: CodigoDe or a plain cast turns a byte into one, AnadirUtf8
 * writes it as UTF-8, and Utf8ACp1252 decodes UTF-8 and hands each code point to ByteDe.
 * Utf8Checker stands apart and only judges, keeping its state between pieces so that a sequence
 * may be split anywhere.
 */
#include "platform/text1252/text1252.h"

#include <cstdint>

namespace {

// 0x80..0x9F; the five bytes without a character keep their C1 code point.
constexpr char32_t TABLA_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodigoDe(unsigned char byte) { return (byte >= 0x80 && byte <= 0x9F) ? TABLA_80_9F[byte - 0x80] : byte; }

// Three bytes are enough, as the highest code point passed in is 0x2122 from the table. 0x20AC
// becomes E2 82 AC.
void AnadirUtf8(std::string& salida, char32_t c) {
  if (c < 0x80) {
    salida += static_cast<char>(c);
  } else if (c < 0x800) {
    salida += static_cast<char>(0xC0 | (c >> 6));
    salida += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    salida += static_cast<char>(0xE0 | (c >> 12));
    salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    salida += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The table is searched backwards from code point to byte: 0x20AC sits at index 0 and gives 0x80.
char ByteDe(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (TABLA_80_9F[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string Cp1252AUtf8(std::string_view texto) {
  std::string salida;
  salida.reserve(texto.size());
  for (char c : texto) AnadirUtf8(salida, CodigoDe(static_cast<unsigned char>(c)));
  return salida;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  // The cast to unsigned keeps 0xF1 at 0xF1; a signed char would be widened to a huge code point.
  for (char c : text) AnadirUtf8(utf8, static_cast<unsigned char>(c));
  return utf8;
}

std::string Utf8ACp1252(std::string_view texto) {
  std::string salida;
  size_t i = 0;
  while (i < texto.size()) {
    const auto b = static_cast<unsigned char>(texto[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // The last byte needed is at i + extra, so a lone C3 at the end is caught before the loop
    // reads past the text.
    if (extra < 0 || i + extra >= texto.size()) {
      salida += '?';
      ++i;
      continue;
    }
    // The mask keeps the payload of the first byte: 0x1F, 0x0F or 0x07 for one, two or three more
    // bytes. C3 B3 gives 3, then 3 << 6 | 0x33 = 0xF3.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool valido = true;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(texto[i + k]);
      valido = valido && (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    if (!valido) {
      salida += '?';
      // Only the first byte is skipped, so the one that broke the sequence is read again as a
      // possible start.
      ++i;
      continue;
    }
    salida += ByteDe(c);
    i += 1 + extra;
  }
  return salida;
}

void Utf8Checker::Add(std::string_view piece) {
  for (const char c : piece) {
    if (bad_) return;
    const auto b = static_cast<unsigned char>(c);
    if (pending_ > 0) {
      if (b < low_ || b > high_) {
        bad_ = true;
        return;
      }
      --pending_;
      // The narrowed range holds for the second byte alone; later ones may be anything from 0x80
      // to 0xBF.
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    // Set before the byte is judged, so malformed text does not count as ASCII either.
    asciiOnly_ = false;
    // The second byte's range rules out overlong forms, surrogates and
    // code points past U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      bad_ = true;
    }
  }
}
