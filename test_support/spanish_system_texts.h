#pragma once
// The system's own texts in Spanish while an object of this class lives,
// as a user of es_ES.UTF-8 has them: the C library's reasons (strerror,
// and what the standard library builds from it) speak the locale's
// language. A machine without that locale, or without its texts, cannot
// show a reason in the wrong language: Available() says so.

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

class SpanishSystemTexts {
 public:
  SpanishSystemTexts() {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) before_ = current;
    available_ =
        std::setlocale(LC_ALL, "es_ES.UTF-8") != nullptr && std::string(std::strerror(EACCES)) != "Permission denied";
  }
  ~SpanishSystemTexts() { std::setlocale(LC_ALL, before_.c_str()); }
  SpanishSystemTexts(const SpanishSystemTexts&) = delete;
  SpanishSystemTexts& operator=(const SpanishSystemTexts&) = delete;

  bool Available() const { return available_; }
  static constexpr const char* MISSING =
      "the system has no Spanish texts here (locale es_ES.UTF-8 not made, or LANGUAGE chooses another language)";

 private:
  std::string before_ = "C";
  bool available_ = false;
};
