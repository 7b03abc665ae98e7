// The device plug-in host, driven through the workbench's own loop with the
// fixture devices copied into the start folder.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "platform/application/process_settings.h"
#include "platform/win32/application.h"
#include "test_support/child_process.h"
#include "test_support/test_pictures.h"
#include "simulator/core/bus.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/device_host.h"
#include "simulator/workbench/devices_dialog.h"
#include "simulator/workbench/tests/devices/fixture_record.h"
#include "simulator/workbench/tests/devices/panel_layout.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

namespace fs = std::filesystem;

// Copies small device libraries into a scratch start folder, starts the workbench, and checks what
// the host made of them through its menu, dialog, windows, bus and loaded modules. Each test
// places its files before Start, because the host looks for plug-ins there and then, and the byte
// order of the file names decides each device's entry number. Commands and posted messages drive
// the program, and the fixture libraries count the events they receive in a record the tests read
// back. That record lives in the library, so results needed after Finish come from a log file
// instead. The last test repeats the start in a child process under another user id.
constexpr const char* PANEL_NAME = "LEDs and switches";
constexpr uint32_t PANEL_LEDS = 0x80000;
constexpr uint32_t PROGRAM = 0x1000;

class DeviceHostTest : public WorkbenchTest {
 protected:
  // The name given here sets the load order and may differ from the fixture's own. copy_file
  // throws if the target already exists, so each name can be placed once per scratch folder.
  void Place(const char* fixture, const char* as) {
    fs::copy_file(fs::path(DEVICE_FIXTURE_DIR) / (std::string(fixture) + ".so"), scratch_ / as);
  }

  // "panel.so" sorts before "zcounter.so", which makes the panel entry 0. PanelWindow and the
  // Seen(0) calls rely on that.
  void PlacePanelAndCounter() {
    Place("panel", "panel.so");
    Place("counter", "zcounter.so");
  }

  // Whether the library at that path is still mapped into the program.
  bool Loaded(const char* name) {
    // RTLD_NOLOAD yields a handle only for a library that is already mapped, so asking does not
    // load it. A successful call still adds a reference, and without the dlclose the check itself
    // would keep the library in memory.
    void* handle = dlopen((scratch_ / name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

  // The reference points into the plug-in's own data. It follows the counters live, so a test can
  // take it once and watch them change, but it must not be used after Finish has unloaded the
  // library.
  static const FixtureRecord& Seen(int n) {
    const auto seen = reinterpret_cast<FixtureSeenFn>(GetProcAddress(GetDeviceEntry(n)->module, "FixtureSeen"));
    return *seen();
  }

  static HMENU DevicesMenu() { return GetSubMenu(GetMenu(GetFrameWindow()), MENU_POS_DEVICES); }

  // Gives each item as its command id, a space and its text, in menu order. A separator has id 0
  // and leaves the buffer empty, so it reads "0 ".
  static std::vector<std::string> DeviceItems() {
    std::vector<std::string> items;
    HMENU menu = DevicesMenu();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[300] = "";
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
    return items;
  }

  // The list, then the three fields, as the dialog shows them.
  static std::vector<std::string> DialogTexts(HWND dialog) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXT takes no buffer length, so the array must hold the longest entry. Device names
      // are cut to DEVICE_TEXT_SIZE - 1 characters plus the terminator, which just fits.
      char text[DEVICE_TEXT_SIZE];
      SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    for (int id : {IDC_DEVICE_DESCRIPTION, IDC_DEVICE_BASE, IDC_DEVICE_SIZE})
      texts.push_back(WindowText(GetDlgItem(dialog, id)));
    return texts;
  }

  static bool Checked(UINT id) { return (GetMenuState(DevicesMenu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

  // Looked up afresh on each call, because closing the window clears the handle and reopening
  // stores a new one.
  static HWND PanelWindow() { return GetDeviceEntry(0)->window; }

  // The LEDs as drawn, bit 7 first: '1' lit, '0' dark, '?' neither.
  static std::string Leds(const QImage& image) {
    // A COLORREF keeps red in its low byte, so the channels are taken apart by macro rather than
    // handing the number to QColor, which expects red in the high one.
    auto colour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    std::string leds;
    for (int bit = 7; bit >= 0; --bit) {
      // Samples the middle of each LED, away from its edges. A third colour gives '?', so an LED
      // drawn wrongly or not at all is not mistaken for a dark one.
      const QColor c = image.pixelColor(PANEL_COLUMN_X(bit) + PANEL_CELL / 2, PANEL_LED_TOP + PANEL_LED_SIZE / 2);
      leds += c == colour(PANEL_LED_ON) ? '1' : c == colour(PANEL_LED_OFF) ? '0' : '?';
    }
    return leds;
  }

  // The message is posted, not sent: the device sees nothing until the test lets the loop turn.
  // The point is the centre of the switch, with x in the low word and y in the high word.
  static void ClickSwitch(UINT msg, int bit) {
    const int x = PANEL_COLUMN_X(bit) + PANEL_CELL / 2;
    const int y = PANEL_SWITCH_TOP + PANEL_SWITCH_HEIGHT / 2;
    PostMessage(PanelWindow(), msg, 0, MAKELPARAM(x, y));
  }

  // Reads the switch byte into D0 with a one-instruction program.
  uint8_t SwitchesReadByAProgram() {
    // The two words after the opcode form the address 0x00080001, the byte just after the LEDs.
    // MOVE.B changes only the low byte of D0, hence the cast that drops the rest.
    Program(PROGRAM, {0x1039, 0x0008, 0x0001});  // MOVE.B $80001,D0
    Command(CMD_STEP);
    return static_cast<uint8_t>(CpuGetRegister(REG_D0));
  }
};

TEST_F(DeviceHostTest, WindowedDevicesGetMenuItemsInByteOrderOfTheirFileNames) {
  // Capitals sort first: the menu follows the bytes, not the letters.
  Place("panel", "alpha.so");
  // 'Z' is 0x5A and 'a' is 0x61, so Zed.so loads before alpha.so and takes item 10000, although it
  // was copied second.
  Place("second_panel", "Zed.so");
  Place("counter", "counter.so");
  Start();

  EXPECT_EQ(DeviceItems(), (std::vector<std::string>{"118 &Show Available Devices...", "0 ", "10000 Second panel",
                                                     "10001 LEDs and switches"}));
  ASSERT_EQ(DeviceCount(), 3);
  EXPECT_STREQ(GetDeviceEntry(2)->name, "Counter");
  // A device without a window has no menu item, and -1 marks that. It still counts as an entry.
  EXPECT_EQ(GetDeviceEntry(2)->menuIndex, -1);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(Seen(n).count[FIXTURE_INIT], 1) << "registered once: " << GetDeviceEntry(n)->name;
    EXPECT_GT(GetDeviceEntry(n)->deviceId, 1) << "the RAM is device 1";
  }
}

TEST_F(DeviceHostTest, TheDevicesDialogShowsEveryDeviceWithItsBaseAndSize) {
  Place("panel", "panel.so");
  Place("counter", "zcounter.so");
  Start();
  std::vector<std::string> first;
  std::vector<std::string> chosen;
  // The responder must be in place before the command, since the modal dialog holds up Command
  // until it is closed. It runs while the dialog is open, and its IDOK is what lets the test go
  // on.
  Win32SetModalResponder([&](ModalRecord& shown) {
    HWND dialog = shown.window;
    first = DialogTexts(dialog);
    Win32GrabClient(dialog).save(QString::fromStdString(TestPicturePath("devices_dialog.png")));
    // LB_SETCURSEL moves the selection without notifying the parent, so the LBN_SELCHANGE a real
    // click would cause is sent by hand. Otherwise the three fields would still describe the first
    // device.
    SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_SETCURSEL, 1, 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_DEVICE_LIST, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DEVICE_LIST)));
    chosen = DialogTexts(dialog);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(CMD_SHOW_DEVICES);

  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].caption, "Devices");
  const std::string panelText = GetDeviceEntry(0)->description;
  EXPECT_EQ(first, (std::vector<std::string>{PANEL_NAME, "Counter", panelText, "0x00080000", "2"}));
  EXPECT_EQ(chosen, (std::vector<std::string>{PANEL_NAME, "Counter",
                                              "A free-running count: each long read of the register returns it and "
                                              "counts up by one.",
                                              "0x00080010", "4"}));
}

TEST_F(DeviceHostTest, TheMenuAndTheCloseBoxOpenAndCloseTheWindow) {
  PlacePanelAndCounter();
  Start();
  const FixtureRecord& seen = Seen(0);

  Command(CMD_DEVICE_BASE);
  HWND window = PanelWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(Checked(CMD_DEVICE_BASE));
  EXPECT_EQ(seen.count[DEVICE_EVENT_CREATED], 1);
  // The record keeps 32-bit values, so the window handle is cut to the same width before
  // comparing.
  EXPECT_EQ(seen.lastA[DEVICE_EVENT_CREATED], static_cast<int32_t>(reinterpret_cast<uintptr_t>(window)));
  EXPECT_EQ(WindowText(window), PANEL_NAME);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, PANEL_WIDTH);
  EXPECT_EQ(client.bottom, PANEL_HEIGHT);
  // Centred as drawn: the frame Qt paints around the client, against what
  // the MDI client shows.
  QWidget* drawn = Win32WidgetOf(window);
  ASSERT_TRUE(drawn && drawn->parentWidget());
  const QRect shown = drawn->parentWidget()->rect();
  // One pixel of slack covers the rounding when an odd difference in size is halved.
  EXPECT_LE(std::abs(drawn->geometry().center().x() - shown.center().x()), 1)
      << "drawn " << drawn->geometry().x() << "," << drawn->geometry().y() << " " << drawn->width() << "x"
      << drawn->height() << " in " << shown.width() << "x" << shown.height();
  EXPECT_LE(std::abs(drawn->geometry().center().y() - shown.center().y()), 1);
  drawn->parentWidget()->grab().save(QString::fromStdString(TestPicturePath("device_window_centred.png")));
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.right - placed.left, drawn->width()) << "the window's rectangle is the one drawn";
  EXPECT_EQ(placed.bottom - placed.top, drawn->height());

  // The same menu command closes a window that is open. The library stays loaded, so the record
  // keeps counting across openings.
  Command(CMD_DEVICE_BASE);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(Checked(CMD_DEVICE_BASE));
  EXPECT_EQ(seen.count[DEVICE_EVENT_CLOSING], 1);

  Command(CMD_DEVICE_BASE);
  window = PanelWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(seen.count[DEVICE_EVENT_CREATED], 2);
  // SendMessage returns after the close has been handled, so the results can be checked without
  // turning the loop.
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(PanelWindow(), nullptr);
  EXPECT_FALSE(Checked(CMD_DEVICE_BASE)) << "the close box clears the check mark too";
  EXPECT_EQ(seen.count[DEVICE_EVENT_CLOSING], 2);
  // KillTimer reports failure when there is no such timer, which is the outcome wanted here.
  EXPECT_FALSE(KillTimer(window, DEVICE_TIMER_ID)) << "the timer went with the window";

  // Opening once more shows that the close box left the entry reset. With a stale handle or check
  // mark, the command could take the window for open.
  Command(CMD_DEVICE_BASE);
  EXPECT_TRUE(IsWindow(PanelWindow()));
  EXPECT_TRUE(Checked(CMD_DEVICE_BASE));
}

TEST_F(DeviceHostTest, ARunningProgramLightsTheLeds) {
  PlacePanelAndCounter();
  Start();
  Command(CMD_DEVICE_BASE);
  Turns(100);
  EXPECT_EQ(Leds(Win32GrabClient(PanelWindow())), "00000000");

  // MOVE.B #$A5,$80000 then BRA.S back to it.
  Program(PROGRAM, {0x13FC, 0x00A5, 0x0008, 0x0000, 0x60F6});
  // Opening the window has already caused paints, so the count is taken now and the test looks for
  // a rise.
  const int paintsBefore = Seen(0).count[DEVICE_EVENT_PAINT];
  Command(CMD_RUN);
  Turns(5000);
  EXPECT_TRUE(CpuIsRunning());
  EXPECT_GT(Seen(0).count[DEVICE_EVENT_PAINT], paintsBefore) << "the write asked for a paint during the run";
  Command(CMD_RUN);

  const QImage image = Win32GrabClient(PanelWindow());
  image.save(QString::fromStdString(TestPicturePath("device_window.png")));
  EXPECT_EQ(Leds(image), "10100101");
  bool faulted = false;
  // The 68000 puts the byte at the even address in the high half of a word. Shifting by 8 leaves
  // the LED byte and drops the switches beside it.
  EXPECT_EQ(BusReadWordQuiet(PANEL_LEDS, &faulted) >> 8, 0xA5u);
}

TEST_F(DeviceHostTest, ClicksAndKeysFlipSwitchesThatAProgramReads) {
  PlacePanelAndCounter();
  Start();
  Command(CMD_DEVICE_BASE);
  const FixtureRecord& seen = Seen(0);

  ClickSwitch(WM_LBUTTONDOWN, 3);
  // The click flips bit 3 (0x08) and the key '6' flips bit 6 (0x40), so the program reads 0x48.
  // Both messages wait in the queue until the turns below.
  PostMessage(PanelWindow(), WM_CHAR, '6', 0);
  Turns(100);
  EXPECT_EQ(seen.lastA[DEVICE_EVENT_LBUTTON], PANEL_COLUMN_X(3) + PANEL_CELL / 2);
  EXPECT_EQ(seen.lastB[DEVICE_EVENT_LBUTTON], PANEL_SWITCH_TOP + PANEL_SWITCH_HEIGHT / 2);
  EXPECT_EQ(seen.lastA[DEVICE_EVENT_CHAR], '6');
  EXPECT_EQ(SwitchesReadByAProgram(), 0x48);
  Win32GrabClient(PanelWindow()).save(QString::fromStdString(TestPicturePath("device_window_switches.png")));

  // A right click clears the whole byte, not just the switch under it: it lands on bit 0, yet bits
  // 3 and 6 go off and 0x48 becomes 0.
  ClickSwitch(WM_RBUTTONDOWN, 0);
  Turns(100);
  EXPECT_EQ(seen.count[DEVICE_EVENT_RBUTTON], 1);
  EXPECT_EQ(SwitchesReadByAProgram(), 0);
}

TEST_F(DeviceHostTest, TheTimerTicksWhileTheWindowIsOpen) {
  PlacePanelAndCounter();
  Start();
  Command(CMD_DEVICE_BASE);
  const FixtureRecord& seen = Seen(0);
  // A deadline, not a measurement: only a timer that never fires fails.
  // The thread timer wakes the blocked loop now and then to look at it.
  const UINT_PTR wake = SetTimer(nullptr, 0, 200, nullptr);
  QElapsedTimer waited;
  waited.start();
  while (seen.count[DEVICE_EVENT_TIMER] < 2 && waited.elapsed() < 120 * 1000) Turn();
  KillTimer(nullptr, wake);
  EXPECT_GE(seen.count[DEVICE_EVENT_TIMER], 2);
}

TEST_F(DeviceHostTest, ExitUnregistersAndUnloadsEveryDeviceInLoadOrder) {
  PlacePanelAndCounter();
  Start();
  Command(CMD_DEVICE_BASE);
  // Checked first so that the later "not loaded" means the library was released, not that it never
  // came in.
  ASSERT_TRUE(Loaded("panel.so"));
  Finish();

  // The fixtures' records are gone with their libraries by now, so the order of unloading is read
  // from the file they left in the scratch folder.
  std::ifstream log(scratch_ / FIXTURE_UNLOAD_LOG);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{PANEL_NAME, "Counter"}));
  EXPECT_FALSE(Loaded("panel.so"));
  EXPECT_FALSE(Loaded("zcounter.so"));
}

TEST_F(DeviceHostTest, LibrariesThatAreNoDevicesAreClosedAndStartUpGoesOn) {
  for (const char* broken : {"no_export", "no_descriptor"}) Place(broken, (std::string(broken) + ".so").c_str());
  std::ofstream(scratch_ / "not_a_library.so") << "text";
  Place("full_texts", "full_texts.so");
  // Sorts after every rejected file, so finding it as entry 1 shows that the failures before it
  // did not end the search. full_texts.so sorts ahead of them and is entry 0.
  Place("counter", "zcounter.so");
  Start();

  ASSERT_EQ(DeviceCount(), 2);
  // The last byte of the field is kept for the terminator, so a text that fills it comes back one
  // character shorter than the field.
  EXPECT_EQ(GetDeviceEntry(0)->name, std::string(DEVICE_TEXT_SIZE - 1, 'N')) << "cut inside its field";
  EXPECT_EQ(GetDeviceEntry(0)->description, std::string(DEVICE_TEXT_SIZE - 1, 'D'));
  EXPECT_STREQ(GetDeviceEntry(1)->name, "Counter");
  for (const char* closed : {"no_export.so", "no_descriptor.so"}) EXPECT_FALSE(Loaded(closed)) << closed;
  // The two items are the dialog command and the separator, which are there even when no device
  // has a window.
  EXPECT_EQ(GetMenuItemCount(DevicesMenu()), 2) << "no windowed device, no item";
}

TEST_F(DeviceHostTest, ADeviceTheBusRefusesIsListedAndItsWindowWorksButNoAccessReachesIt) {
  constexpr uint32_t UNPLUGGED_BASE = 0x80300;
  Place("unplugged_panel", "panel.so");
  Place("bad_magic", "unplugged.so");  // no window, at 0x80230
  Place("counter", "zcounter.so");
  Start();

  ASSERT_EQ(DeviceCount(), 3);
  // -1 is the id of a device the bus did not take. Its entry stays in the list, so numbering and
  // menu items do not depend on registration.
  EXPECT_EQ(GetDeviceEntry(0)->deviceId, -1);
  EXPECT_EQ(GetDeviceEntry(1)->deviceId, -1);
  EXPECT_GT(GetDeviceEntry(2)->deviceId, 1);
  EXPECT_EQ(DeviceItems(), (std::vector<std::string>{"118 &Show Available Devices...", "0 ", "10000 Unplugged panel"}));
  std::vector<std::string> listed;
  Win32SetModalResponder([&](ModalRecord& shown) {
    listed = DialogTexts(shown.window);
    SendMessage(shown.window, WM_COMMAND, IDOK, 0);
  });
  Command(CMD_SHOW_DEVICES);
  EXPECT_EQ(listed, (std::vector<std::string>{"Unplugged panel", "Broken", "Counter", GetDeviceEntry(0)->description,
                                              "0x00080300", "2"}));

  const FixtureRecord& seen = Seen(0);
  EXPECT_EQ(seen.count[FIXTURE_INIT], 0) << "the bus never took its record";
  for (uint32_t address : {UNPLUGGED_BASE, uint32_t{0x80230}}) {
    // Reset for each address, so a fault at the first cannot pass for one at the second.
    bool faulted = false;
    BusReadWordQuiet(address, &faulted);
    EXPECT_TRUE(faulted) << std::hex << address;
  }
  // On a connected panel the high byte, 0xA5, would land in the LEDs. The dark LEDs read from the
  // window further down confirm that it went nowhere.
  EXPECT_FALSE(BusWriteWordQuiet(UNPLUGGED_BASE, 0xA500)) << "no device takes the write";

  Command(CMD_DEVICE_BASE);
  ASSERT_TRUE(IsWindow(PanelWindow()));
  EXPECT_TRUE(Checked(CMD_DEVICE_BASE));
  // The window's events reach the device although its init count stayed at 0: opening a window
  // does not need a place on the bus.
  EXPECT_EQ(seen.count[DEVICE_EVENT_CREATED], 1);
  ClickSwitch(WM_LBUTTONDOWN, 3);
  Turns(100);
  EXPECT_EQ(seen.count[DEVICE_EVENT_LBUTTON], 1);
  EXPECT_GT(seen.count[DEVICE_EVENT_PAINT], 0);
  EXPECT_EQ(Leds(Win32GrabClient(PanelWindow())), "00000000") << "the write above never reached the LEDs";
  Command(CMD_DEVICE_BASE);
  EXPECT_FALSE(Checked(CMD_DEVICE_BASE));

  Finish();
  std::ifstream log(scratch_ / FIXTURE_UNLOAD_LOG);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"Counter"})) << "only the device on the bus is unregistered";
  EXPECT_FALSE(Loaded("panel.so"));
  EXPECT_FALSE(Loaded("unplugged.so"));
}

TEST_F(DeviceHostTest, OnlyTheFirst32RegularFilesAreTried) {
  // 31 files first, then a folder and a pipe that are no files to try,
  // the panel as the 32nd file and the counter as the 33rd.
  for (int i = 0; i < 31; ++i) std::ofstream(scratch_ / ((i < 10 ? "0" : "") + std::to_string(i) + ".so")) << "x";
  // "folder.so" sorts just before "panel.so". If it were counted, the panel would be the 33rd and
  // would not load.
  fs::create_directory(scratch_ / "folder.so");
  // Opening a pipe for reading waits for a writer, so a host that tried to load this one could
  // hang.
  ASSERT_EQ(mkfifo((scratch_ / "pipe.so").c_str(), 0600), 0);
  Place("panel", "panel.so");
  Place("counter", "zcounter.so");
  Start();

  ASSERT_EQ(DeviceCount(), 1);
  EXPECT_STREQ(GetDeviceEntry(0)->name, PANEL_NAME);
}

// Plug-ins in a folder and under names beyond ASCII load as any other;
// one the program could not name is passed over, and a box that names a
// refused one shows its name as the disk spells it.
TEST_F(DeviceHostTest, PlugInsNamedBeyondAsciiLoadAndAreNamedWhole) {
  const fs::path folder = scratch_ / "Dise\xC3\xB1o";  // Diseño
  fs::create_directory(folder);
  // The literal is split because a hex escape takes in every hex digit that follows: "\xB1al"
  // would read the 'a' as part of the number.
  Place("panel", "Dise\xC3\xB1o/se\xC3\xB1" "al.so");              // señal.so
  Place("second_panel", "Dise\xC3\xB1o/ma\xC3\xB1" "ana.so");      // mañana.so
  Place("counter", "Dise\xC3\xB1o/\xE4\xB8\xAD.so");               // 中.so
  // Write permission for others is what gets this file refused and named in the box.
  fs::permissions(folder / "ma\xC3\xB1" "ana.so", fs::perms::others_write, fs::perm_options::add);
  // The plug-ins are looked for in the current folder, so this has to come before Start. Loaded
  // and Place still work from scratch_.
  fs::current_path(folder);
  // The refusal is reported in a modal box during Start, so something must be there to answer it.
  // An empty responder is enough, and the box's text remains in the log.
  Win32SetModalResponder([](ModalRecord&) {});
  Start();
  ASSERT_EQ(DeviceCount(), 1);
  EXPECT_STREQ(GetDeviceEntry(0)->name, PANEL_NAME);
  EXPECT_FALSE(Loaded("Dise\xC3\xB1o/\xE4\xB8\xAD.so"));
  ASSERT_FALSE(Win32ModalLog().empty());
  const std::string& text = Win32ModalLog().back().text;
  // The box's text holds ñ as the single byte 0xF1, while the file name on disk uses the two UTF-8
  // bytes C3 B1. The expected string is therefore spelled differently from the path used to place
  // the file.
  EXPECT_NE(text.find("\nma\xF1" "ana.so: " + (scratch_ / "Dise\xF1o/ma\xF1" "ana.so").string() + " may be changed by"),
            std::string::npos)
      << text;
}

// A plug-in runs with the rights of the student who starts TAVRIN. In a
// folder anyone may write (sticky, as /tmp), the student's own plug-in is
// loaded; one another user put there, and one the student's group may
// change, are skipped, and one box names each and who may change it.
TEST_F(DeviceHostTest, OnlyPlugInsNobodyElseCouldHaveChangedAreLoaded) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as two users needs root";
  constexpr uid_t STUDENT = 4601, OTHER_STUDENT = 4602;
  constexpr gid_t STUDENTS = 4600;
  const fs::path shared = scratch_ / "shared";
  fs::create_directory(shared);
  // Set with chmod because the umask trims the mode a new folder gets. The leading 1 is the sticky
  // bit: everyone may add files, but users cannot remove or rename one another's.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // Each refused row differs from the accepted one in a single respect. planted.so has the same
  // mode but another owner, who can always rewrite it; writable.so has the right owner, but 0664
  // adds write permission for the group.
  const struct {
    const char* fixture;
    const char* name;
    uid_t owner;
    mode_t mode;
  } plugIns[] = {
      {"panel", "own.so", STUDENT, 0644},
      {"counter", "planted.so", OTHER_STUDENT, 0644},
      {"second_panel", "writable.so", STUDENT, 0664},
  };
  for (const auto& p : plugIns) {
    Place(p.fixture, (std::string("shared/") + p.name).c_str());
    // The copies belong to root and carry the fixture's mode, so both are set explicitly to match
    // the table.
    ASSERT_EQ(chown((shared / p.name).c_str(), p.owner, STUDENTS), 0);
    ASSERT_EQ(chmod((shared / p.name).c_str(), p.mode), 0);
  }

  // The child starts in this folder, and that makes it the one searched for plug-ins.
  fs::current_path(shared);
  child_process::Options asStudent;
  asStudent.through = child_process::AsUser(STUDENT, STUDENTS, {STUDENTS});
  // The name must match the CHILD_ROLE below, and the scratch path arrives there as args.at(0).
  // The child's own failed checks show up here as a non-zero exit status.
  EXPECT_EQ(child_process::Run("StudentStartsTavrinInTheSharedFolder", {scratch_.string()}, asStudent), 0);
}

// The student's TAVRIN of the test above, started as its main starts it in
// the shared folder; 0 when it loaded the student's plug-in alone and named
// the other two in one box.
class StudentsTavrin : public DeviceHostTest {
 public:
  // Takes over the folder the parent test filled, so that Loaded and the expected paths refer to
  // the same files.
  explicit StudentsTavrin(const fs::path& scratch) { scratch_ = scratch; }
  // gtest leaves TestBody abstract, so it needs a body before the class can be created directly.
  // The checks run from the method below instead.
  void TestBody() override {}

  int LoadsOnlyTheirOwnPlugIn() {
    const fs::path shared = scratch_ / "shared";
    Win32SetModalResponder([](ModalRecord&) {});
    Start();
    EXPECT_EQ(DeviceCount(), 1);
    // EXPECT_EQ does not stop the method, so the entry is read only when there is one.
    if (DeviceCount() > 0) {
      EXPECT_STREQ(GetDeviceEntry(0)->name, PANEL_NAME);
    }
    EXPECT_TRUE(Loaded("shared/own.so"));
    EXPECT_FALSE(Loaded("shared/planted.so"));
    EXPECT_FALSE(Loaded("shared/writable.so"));
    // Compares the whole text, so the order of the files and the reason for each count too:
    // planted.so by its owner, writable.so by its group. A count of 1 also rules out a separate
    // box for each file.
    EXPECT_EQ(MessageBoxCount(std::string(UNTRUSTED_DEVICES_TEXT) + "\n\n" + "planted.so: " +
                                  (shared / "planted.so").string() + " may be changed by user 4602 (its owner)\n" +
                                  "writable.so: " + (shared / "writable.so").string() +
                                  " may be changed by every user of group 4600",
                              "TAVRIN"),
              1);
    // Shuts down before the result is read, so a check that fails during exit is reported as well.
    Finish();
    return HasFailure() ? 1 : 0;
  }
};

CHILD_ROLE(StudentStartsTavrinInTheSharedFolder) {
  // Static, because Qt's application object keeps using argc and argv after its constructor
  // returns. The name is a writable array since argv holds plain char pointers, and the list ends
  // in a null as main's does.
  static int argc = 1;
  static char name[] = "TAVRIN";
  static char* argv[] = {name, nullptr};
  IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
  Win32Application application(argc, argv);
  return StudentsTavrin(args.at(0)).LoadsOnlyTheirOwnPlugIn();
}

}  // namespace
