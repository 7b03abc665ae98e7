// The simplifier keeps Windows-1252 bytes, TAVRIN names files in ISO 8859-1;
// widgets and Linux files speak UTF-8. Engines and window layers cross over
// here, so this library stands below both and knows neither.
#pragma once

#include <string>
#include <string_view>

std::string Cp1252AUtf8(std::string_view texto);
// Characters that Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ACp1252(std::string_view texto);

// A file name of TAVRIN's code page as the file system spells it.
std::string Latin1ToUtf8(std::string_view text);

// Whether a text, given in pieces, is well-formed UTF-8: no overlong forms,
// no surrogates, nothing beyond U+10FFFF, no sequence cut at the end.
class Utf8Checker {
 public:
  void Add(std::string_view piece);
  bool Valid() const { return !bad_ && pending_ == 0; }
  bool AsciiOnly() const { return asciiOnly_; }

 private:
  int pending_ = 0;                         // continuation bytes still expected
  unsigned char low_ = 0x80, high_ = 0xBF;  // range of the next continuation byte
  bool bad_ = false;
  bool asciiOnly_ = true;
};
