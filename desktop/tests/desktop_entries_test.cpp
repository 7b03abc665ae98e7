// The install step as a lab administrator runs it, seen from the desktop's
// menu: each entry passes the desktop's validator, shows its program's own
// picture, and a desktop's launcher starts the installed program in the home
// folder. The prefix holds characters an Exec line must escape.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vbrt/tests/test_support.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/resources/resources.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  const char* file;
  const char* program;
};

const Entry ENTRIES[] = {
    {"teaching-tools-tavrin.desktop", "TAVRIN"},
    {"teaching-tools-tolbane.desktop", "Tolbane"},
    {"teaching-tools-ejemplos.desktop", "Ejemplos"},
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The value of a key of the entry's group, or "" when it has none.
std::string KeyOf(const fs::path& entry, const std::string& key) {
  std::istringstream in(vbrt_test::ReadText(entry));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "";
}

class DesktopEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path log = tmp_.Path() / "install.log";
    ASSERT_EQ(std::system((Quoted(CMAKE_PROGRAM) + " --install " + Quoted(BUILD_TREE) + " --prefix " +
                           Quoted(prefix_) + " > " + Quoted(log) + " 2>&1")
                              .c_str()),
              0)
        << vbrt_test::ReadText(log);
  }
  fs::path Applications() const { return prefix_ / "share/applications"; }

  vbrt_test::TempFolder tmp_;
  const fs::path prefix_ = tmp_.Path() / "aula \"$HOME\" `id` 50%";
};

// The icon files the theme finds for a name: <size>/apps/<name>.png.
std::vector<std::pair<fs::path, int>> IconsNamed(const fs::path& hicolor, const std::string& name) {
  std::vector<std::pair<fs::path, int>> icons;
  for (const auto& folder : fs::directory_iterator(hicolor)) {
    const fs::path icon = folder.path() / "apps" / (name + ".png");
    int width = 0, height = 0;
    if (fs::exists(icon) && std::sscanf(folder.path().filename().c_str(), "%dx%d", &width, &height) == 2 &&
        width == height)
      icons.emplace_back(icon, width);
  }
  return icons;
}

// A PNG file whole, told by its bytes rather than its name.
QImage ReadPng(const fs::path& file) {
  const QString name = QString::fromStdString(file.string());
  EXPECT_EQ(QImageReader::imageFormat(name), "png") << file;
  QImageReader reader(name, "png");
  const QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << file << ": " << reader.errorString().toStdString();
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(DesktopEntriesTest, EachEntryPassesTheValidatorAndNamesPngIconsOfTheirFoldersSizes) {
  for (const Entry& entry : ENTRIES) {
    SCOPED_TRACE(entry.file);
    const fs::path file = Applications() / entry.file;
    const fs::path report = tmp_.Path() / "validate.txt";
    EXPECT_EQ(std::system(("desktop-file-validate " + Quoted(file) + " > " + Quoted(report) + " 2>&1").c_str()), 0)
        << vbrt_test::ReadText(report);
    EXPECT_EQ(vbrt_test::ReadText(report), "");

    const auto icons = IconsNamed(prefix_ / "share/icons/hicolor", KeyOf(file, "Icon"));
    EXPECT_FALSE(icons.empty()) << "no icon named " << KeyOf(file, "Icon");
    for (const auto& [icon, size] : icons) {
      const QImage image = ReadPng(icon);
      EXPECT_EQ(image.width(), size) << icon;
      EXPECT_EQ(image.height(), size) << icon;
    }
  }
}

// The pictures drawn pixel by pixel come through unchanged at their own size.
TEST_F(DesktopEntriesTest, IconsAreThePicturesTheProgramsShow) {
  const fs::path apps = prefix_ / "share/icons/hicolor/32x32/apps";
  const QImage tavrin = ReadPng(apps / "teaching-tools-tavrin.png");
  const IconResource& resource = WorkbenchResources().icons.front();
  ASSERT_EQ(resource.id, IDI_TAVRIN);
  ASSERT_EQ(tavrin.size(), QSize(resource.width, resource.height));
  for (int y = 0; y < resource.height; ++y)
    for (int x = 0; x < resource.width; ++x)
      ASSERT_EQ(tavrin.pixel(x, y), resource.pixels[static_cast<size_t>(y * resource.width + x)]) << x << "," << y;

  EXPECT_EQ(ReadPng(apps / "teaching-tools-ejemplos.png"), ReadPng(EJEMPLOS_PICTURE));
}

// Through a desktop's own launcher (GLib's, as GNOME's menu uses), each entry
// starts the program it names in the prefix, in the home folder of whoever
// starts it; recorders stand in for the programs, once each program is seen
// to find its libraries where it was installed.
TEST_F(DesktopEntriesTest, ADesktopStartsTheInstalledProgramsInTheHomeFolder) {
  const fs::path home = tmp_.Path() / "alumno";
  fs::create_directories(home);
  for (const Entry& entry : ENTRIES) {
    SCOPED_TRACE(entry.file);
    const fs::path installed = fs::canonical(prefix_ / "bin" / entry.program);
    const fs::path libraries = tmp_.Path() / "ldd.txt";
    ASSERT_EQ(std::system(("ldd " + Quoted(installed) + " > " + Quoted(libraries) + " 2>&1").c_str()), 0);
    EXPECT_EQ(vbrt_test::ReadText(libraries).find("not found"), std::string::npos) << vbrt_test::ReadText(libraries);
    const fs::path record = tmp_.Path() / (std::string(entry.program) + ".record");
    vbrt_test::WriteRecorder(installed, record);
    const fs::path log = tmp_.Path() / "launch.log";
    ASSERT_EQ(std::system(("cd / && HOME=" + Quoted(home) + " gio launch " + Quoted(Applications() / entry.file) +
                           " > " + Quoted(log) + " 2>&1")
                              .c_str()),
              0)
        << vbrt_test::ReadText(log);
    const auto lines = vbrt_test::WaitForRecord(record);
    ASSERT_TRUE(lines.has_value()) << "the program was not started";
    EXPECT_EQ(*lines, (std::vector<std::string>{(prefix_ / "bin" / entry.program).string(),
                                                  fs::canonical(home).string()}));
  }
}

}  // namespace
