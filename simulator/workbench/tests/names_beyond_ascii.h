#pragma once
// Folders and file names a student of a Spanish-speaking course uses, as
// the disk spells them (UTF-8) and as the program holds them (its code
// page, ISO 8859-1). The last two hold a character the code page lacks.

#include <string>

inline constexpr char FOLDER_ON_DISK[] = "Pr\xC3\xA1" "cticas/Dise\xC3\xB1o";  // Prácticas/Diseño
inline constexpr char FOLDER_IN_PROGRAM[] = "Pr\xE1" "cticas/Dise\xF1o";

struct NameBeyondAscii {
  const char* disk;
  const char* program;  // nullptr: the program cannot name it
};

inline constexpr NameBeyondAscii NAMES_BEYOND_ASCII[] = {
    {"se\xC3\xB1" "al", "se\xF1" "al"},    // señal
    {"m\xC3\xA1s", "m\xE1s"},              // más
    {"\xC3\xBC" "ber", "\xFC" "ber"},      // über
    {"\xE2\x82\xAC" "uro", nullptr},       // €uro
    {"\xE4\xB8\xAD\xE6\x96\x87", nullptr},  // 中文
};

// A name in the folder, as the disk or the program spells it.
inline std::string OnDisk(const NameBeyondAscii& name, const char* tail) {
  return std::string(FOLDER_ON_DISK) + "/" + name.disk + tail;
}
inline std::string InProgram(const NameBeyondAscii& name, const char* tail) {
  return std::string(FOLDER_IN_PROGRAM) + "/" + name.program + tail;
}

inline constexpr char CODE_PAGE_REFUSAL[] =
    "\nThe name holds characters that this program's character set (ISO 8859-1) does not have.\n"
    "Use a name without them.";
