// Plug-in libraries, directory search and the current directory.
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks the calls for plug-ins, file search and the current directory against real files. Two
// tests build a folder of their own under the temporary directory, make it current so that
// relative names resolve there, and restore the old one before deleting it. Handles are also used
// after they were closed, to see that they are refused.
TEST(KernelTest, LoadsALibraryAndCallsItsExport) {
  HMODULE lib = LoadLibrary(TEST_PLUGIN_PATH);
  ASSERT_TRUE(lib);
  auto answer = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, "TestPluginAnswer"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer(20), 41);
  EXPECT_EQ(GetProcAddress(lib, "NoSuchExport"), nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
  // The first call gave the handle up, so freeing it again fails, and looking up an export through
  // it gives null.
  EXPECT_FALSE(FreeLibrary(lib));
  EXPECT_EQ(GetProcAddress(lib, "TestPluginAnswer"), nullptr);
  EXPECT_EQ(LoadLibrary("/no/such/library.so"), nullptr);
}

TEST(KernelTest, FindsMatchingNamesInByteOrderAndFollowsTheCurrentDirectory) {
  fs::path saved = fs::current_path();
  // The process id in the name keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("plat_win32_find_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // "A.SO" must match "*.so" in spite of its case, while the hidden file and the text file must be
  // left out.
  for (const char* name : {"b.so", "A.SO", "c.txt", "a.so", ".hidden.so"}) std::ofstream(dir / name) << "x";
  ASSERT_TRUE(SetCurrentDirectory(dir.c_str()));
  char cwd[512];
  // On success the length comes without the terminating zero; for a buffer that is too small the
  // zero is counted in.
  EXPECT_EQ(GetCurrentDirectory(sizeof cwd, cwd), dir.string().size());
  EXPECT_EQ(fs::path(cwd), dir);
  EXPECT_EQ(GetCurrentDirectory(2, cwd), dir.string().size() + 1) << "too small: the size needed";

  WIN32_FIND_DATA data{};
  HANDLE search = FindFirstFile("*.so", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  // FindFirstFile already delivers the first name, so the loop adds only those after it.
  std::vector<std::string> names{data.cFileName};
  while (FindNextFile(search, &data)) names.emplace_back(data.cFileName);
  EXPECT_TRUE(FindClose(search));
  // Byte order puts the capital A (0x41) before a (0x61).
  EXPECT_EQ(names, (std::vector<std::string>{"A.SO", "a.so", "b.so"}));
  EXPECT_EQ(data.nFileSizeLow, 1u);
  EXPECT_EQ(FindFirstFile("*.dll", &data), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindNextFile(search, &data));

  fs::current_path(saved);
  fs::remove_all(dir);
}

// The program names files in ISO 8859-1, the file system in UTF-8: each
// call converts, and a name the program could not give is never offered
// under another one.
TEST(KernelTest, NamesBeyondAsciiCrossToTheFileSystemBothWays) {
  const fs::path saved = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("plat_win32_names_" + std::to_string(::getpid()));
  // The literals are split because a hex escape takes as many hex digits as follow it: the c of
  // "cticas" would become part of \xA1.
  const fs::path folder = dir / "Pr\xC3\xA1" "cticas" / "Dise\xC3\xB1o";  // Prácticas/Diseño
  fs::remove_all(dir);
  fs::create_directories(folder);
  fs::copy_file(TEST_PLUGIN_PATH, folder / "se\xC3\xB1" "al.so");  // señal.so
  for (const char* name : {"\xC3\xBC" "ber.so", "\xE2\x82\xAC" "uro.so", "\xE4\xB8\xAD.so", "\xF1" "raw.so"})
    std::ofstream(folder / name) << "x";  // über, €uro, 中 and a name that is no UTF-8

  // The same path as the program spells it, with one byte for each accented letter, so it is two
  // bytes shorter than the UTF-8 path.
  const std::string program = (dir / "Pr\xE1" "cticas" / "Dise\xF1o").string();
  ASSERT_TRUE(SetCurrentDirectory(program.c_str()));
  EXPECT_EQ(fs::current_path(), folder);
  char cwd[512];
  EXPECT_EQ(GetCurrentDirectory(sizeof cwd, cwd), program.size());
  EXPECT_EQ(std::string(cwd), program);

  for (const std::string& pattern : {std::string("*.so"), program + "/*.so"}) {
    WIN32_FIND_DATA data{};
    HANDLE search = FindFirstFile(pattern.c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << pattern;
    std::vector<std::string> names{data.cFileName};
    while (FindNextFile(search, &data)) names.emplace_back(data.cFileName);
    FindClose(search);
    // The euro sign and the Chinese character have no place in ISO 8859-1, and the byte F1 alone
    // is not UTF-8, so those three files are passed over. Of the rest, s (0x73) sorts before 0xFC.
    EXPECT_EQ(names, (std::vector<std::string>{"se\xF1" "al.so", "\xFC" "ber.so"})) << pattern;
  }

  HMODULE lib = LoadLibrary((program + "/se\xF1" "al.so").c_str());
  ASSERT_TRUE(lib) << "by its full name";
  EXPECT_TRUE(GetProcAddress(lib, "TestPluginAnswer"));
  FreeLibrary(lib);
  lib = LoadLibrary("se\xF1" "al.so");
  EXPECT_TRUE(lib) << "from the current directory";
  FreeLibrary(lib);

  fs::create_directories(dir / "\xE4\xB8\xAD");
  fs::current_path(dir / "\xE4\xB8\xAD");
  // Zero reports failure; a substitute spelling would name a folder that does not exist.
  EXPECT_EQ(GetCurrentDirectory(sizeof cwd, cwd), 0u) << "a folder the program cannot name";
  // The process leaves the folder before it is removed.
  fs::current_path(saved);
  fs::remove_all(dir);
}

}  // namespace
