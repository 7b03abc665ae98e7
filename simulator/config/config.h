#pragma once
// The simulator's persistent settings: one binary record in "tavrin.cfg",
// loaded at start from the current directory and written back there at exit.

#include <cstddef>
#include <cstdint>

enum ConfigIndex {
  CFG_FRAME_LEFT = 0,
  CFG_FRAME_TOP = 1,
  CFG_FRAME_WIDTH = 2,
  CFG_FRAME_HEIGHT = 3,
  CFG_REGISTERS_OPEN = 4,
  CFG_REGISTERS_X = 5,
  CFG_REGISTERS_Y = 6,
  CFG_MEMORY_OPEN = 7,
  CFG_MEMORY_X = 8,
  CFG_MEMORY_Y = 9,
  CFG_BREAKPOINTS_OPEN = 10,
  CFG_BREAKPOINTS_X = 11,
  CFG_BREAKPOINTS_Y = 12,
  CFG_DISASSEMBLY_OPEN = 13,
  CFG_DISASSEMBLY_X = 14,
  CFG_DISASSEMBLY_Y = 15,
  CFG_SHOW_STATE = 16,
  CFG_RESET_OVERRIDE = 17,
  CFG_RESET_PC = 18,
  CFG_RESET_SSP = 19,
  CFG_VALUE_COUNT = 20
};

constexpr uint32_t CONFIG_VERSION = 3;
constexpr const char* CONFIG_FILE_NAME = "tavrin.cfg";

// Stored on disk exactly as held in memory (little-endian, no padding).
struct ConfigRecord {
  uint32_t version;
  uint32_t valueCount;
  uint32_t reserved;
  int32_t values[CFG_VALUE_COUNT];
  char note[256];
};
static_assert(sizeof(ConfigRecord) == 348);
static_assert(offsetof(ConfigRecord, values) == 12);
static_assert(offsetof(ConfigRecord, note) == 92);

extern const ConfigRecord ConfigDefaults;

// Fixes the file's path to the current directory and reads it; a missing,
// short-versioned or foreign file leaves the defaults, silently, and so does
// a name that is not a regular file (a FIFO would hang the start).
void ConfigLoad();
// Replaces the file at the path fixed by ConfigLoad whole, synced, so a full
// disk or a kill during the save leaves the old file whole; a link is written
// through, and a read-only file or anything but a regular file is left
// alone. False on any failure; the program shows nothing, as it is exiting.
bool ConfigSave();
// Indices outside 0..19 read as 0 and are ignored on write.
int ConfigGet(int index);
void ConfigSet(int index, int value);
