#include "platform/vbrt/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/vbrt/tests/test_support.h"

using namespace vbrt;
using vbrt_test::ReadText;
using vbrt_test::RegistrySandbox;

namespace {

constexpr REGSAM ACCESS = 0x3F;

class RegistryTest : public ::testing::Test {
 protected:
  HKEY Create(const char* sub, DWORD* disposition = nullptr) {
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, ACCESS, nullptr, &key,
                              disposition),
              ERROR_SUCCESS);
    return key;
  }
  static LONG SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  RegistrySandbox sandbox;
};

TEST_F(RegistryTest, ValuesPersistInAReadableFileAndReadBack) {
  DWORD disposition = 0;
  HKEY key = Create("SOFTWARE\\ORVENTA", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetText(key, "Directorio", "C:\\Matlab \"R\"\\bin"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, "Ejecutable", "matlab.exe"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  std::string file = ReadText(sandbox.File());
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n"
                      "\"Directorio\"=\"C:\\\\Matlab \\\"R\\\"\\\\bin\"\n"
                      "\"Ejecutable\"=\"matlab.exe\"\n"),
            std::string::npos)
      << file;

  // Key and value names match without regard to case.
  HKEY again = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\Orventa", 0, ACCESS, &again), ERROR_SUCCESS);
  char buffer[255];
  DWORD size = sizeof buffer;
  DWORD type = REG_NONE;
  ASSERT_EQ(RegQueryValueExA(again, "DIRECTORIO", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 18u);
  EXPECT_STREQ(buffer, "C:\\Matlab \"R\"\\bin");
  RegCloseKey(again);

  EXPECT_NE(Create("SOFTWARE\\ORVENTA", &disposition), 0u);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryTest, QueryReportsSizesAndShortBuffers) {
  HKEY key = Create("SOFTWARE\\ORVENTA");
  SetText(key, "Ejecutable", "matlab.exe");
  BYTE small[4];
  DWORD size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 11u);
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(RegQueryValueExA(key, "Ausente", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EmptyAndBinaryValuesRoundTrip) {
  HKEY key = Create("SOFTWARE\\X");
  const BYTE bytes[] = {'a', 0, 'b', '\n', 0xFF};
  ASSERT_EQ(RegSetValueExA(key, "Bin", 0, 3, bytes, sizeof bytes), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Vacio", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 5), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_SZ, nullptr, 4), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);

  key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", 0, ACCESS, &key), ERROR_SUCCESS);
  BYTE buffer[16] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "Bin", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, 3u);
  ASSERT_EQ(size, sizeof bytes);
  EXPECT_EQ(std::memcmp(buffer, bytes, sizeof bytes), 0);
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "Vacio", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "dflt");
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesAreCheckedAndNeverReused) {
  HKEY first = Create("SOFTWARE\\A");
  EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
  HKEY second = Create("SOFTWARE\\A");
  EXPECT_NE(second, first);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(first, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(12345, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, ACCESS, nullptr), ERROR_INVALID_PARAMETER);

  // A key deleted under an open handle.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(second, "v", "x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DeleteTakesOnlyLeafKeys) {
  RegCloseKey(Create("SOFTWARE\\ORVENTA"));
  RegCloseKey(Create("SOFTWARE\\ORVENTA CD"));
  RegCloseKey(Create("SOFTWARE\\ORVENTA\\Sub"));
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA\\Sub"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA CD", 0, ACCESS, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandEditedFileIsReadAndABrokenOneIsLeftAlone) {
  sandbox.Write(
      "; edited by hand\n"
      "[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n"
      "@=\"\\\"C:\\\\Program Files\\\\MATLAB\\\\bin\\\\matlab.exe\\\" %1\"\n");
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "mfile\\Shell\\open\\command", 0, ACCESS, &key), ERROR_SUCCESS);
  char buffer[255];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "\"C:\\Program Files\\MATLAB\\bin\\matlab.exe\" %1");
  RegCloseKey(key);

  const std::string broken = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\nDirectorio=sin comillas\n";
  sandbox.Write(broken);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Y", 0, nullptr, 0, ACCESS, nullptr, &key, nullptr),
            ERROR_BADDB);
  EXPECT_EQ(ReadText(sandbox.File()), broken);
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFiles) {
  HKEY key = Create("SOFTWARE\\ORVENTA");
  for (int i = 0; i < 5; ++i) SetText(key, "Ejecutable", std::to_string(i));
  RegCloseKey(key);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(sandbox.File().parent_path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, DriveTableMapsLettersWithCAtTheRootUnlessSet) {
  EXPECT_EQ(DriveTable(), (std::map<char, std::filesystem::path>{{'C', "/"}}));
  sandbox.Write("[Drives]\n\"d\"=\"/media/cdrom\"\n\"E\"=\"relative/folder\"\n\"C\"=\"\"\n");
  EXPECT_EQ(DriveTable(), (std::map<char, std::filesystem::path>{{'C', "/"}, {'D', "/media/cdrom"}}));
  sandbox.Write("[Drives]\n\"C\"=\"/srv/c\"\n");
  EXPECT_EQ(DriveTable(), (std::map<char, std::filesystem::path>{{'C', "/srv/c"}}));

  // The drive table survives writes to keys.
  HKEY key = Create("SOFTWARE\\ORVENTA");
  RegCloseKey(key);
  EXPECT_EQ(DriveTable(), (std::map<char, std::filesystem::path>{{'C', "/srv/c"}}));
}

}  // namespace
