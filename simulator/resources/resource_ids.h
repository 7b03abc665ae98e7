/*
 * Gives names to the numbers that tie the menu, accelerator, dialog and icon tables to the code
 * that handles them. The kinds are separate number spaces, so equal values in different kinds do
 * not clash. Control ids need to differ only within one dialog, and several dialogs here reuse the
 * same ones.
 */
#pragma once
// Ids of the workbench's resources and of its menu commands.

#include <cstdint>

constexpr uint32_t IDR_MAIN_MENU = 102;
constexpr uint32_t IDR_ACCELERATORS = 103;
// The About dialog's template repeats this number as the text "#104".
constexpr uint32_t IDI_TAVRIN = 104;

// Positions of the menu bar's popups.
constexpr int MENU_POS_FILE = 0;
// These positions count the depth 0 rows of MAIN_MENU in resources.cpp, from File at 0 to About at
// 9; inserting a popup there shifts those after it.
constexpr int MENU_POS_EDIT = 1;
constexpr int MENU_POS_CPU = 2;
constexpr int MENU_POS_MEMORY = 3;
constexpr int MENU_POS_INTERRUPTS = 4;
constexpr int MENU_POS_BREAKPOINTS = 5;
constexpr int MENU_POS_DEVICES = 6;
constexpr int MENU_POS_ASSEMBLER = 7;
constexpr int MENU_POS_WINDOW = 8;
constexpr int MENU_POS_ABOUT = 9;

// Accelerators and WM_COMMAND carry a command in 16 bits. The type is unsigned because ids above
// 40000 exceed 32767.
enum CommandId : uint16_t {
  CMD_RESET_PARAMETERS = 101,
  CMD_ABOUT = 115,
  CMD_SHOW_DEVICES = 118,
  CMD_EXIT = 40001,
  CMD_WINDOW_REGISTERS = 40002,
  CMD_WINDOW_MEMORY = 40003,
  CMD_WINDOW_DISASSEMBLY = 40004,
  CMD_WINDOW_BREAKPOINTS = 40005,
  CMD_LOAD_PROGRAM = 40006,
  CMD_STEP = 40007,
  CMD_STEP_OVER = 40008,
  CMD_RUN = 40009,
  CMD_RESTORE_DEFAULT_STATE = 40010,
  CMD_SET_BREAKPOINT = 40011,
  CMD_TOGGLE_BREAKPOINT = 40012,
  CMD_CLEAR_ALL_BREAKPOINTS = 40013,
  CMD_FILL_MEMORY = 40014,
  CMD_CLEAR_MEMORY = 40015,
  CMD_COPY_MEMORY_BLOCK = 40016,
  CMD_FIND_VALUE = 40017,
  CMD_FIND_NEXT_VALUE = 40018,
  CMD_SHOW_ADDRESS = 40019,
  CMD_SYSTEM_RESET = 40020,
  CMD_USER_INTERRUPT = 40022,
  // The ids do not rise with the level. Levels 2 to 7 equal 40032 minus the id, so 40030 gives 2,
  // but level 1 breaks the pattern: 40024 would give 8.
  CMD_AUTOVECTOR_1 = 40024,
  CMD_AUTOVECTOR_7 = 40025,
  CMD_AUTOVECTOR_6 = 40026,
  CMD_AUTOVECTOR_5 = 40027,
  CMD_AUTOVECTOR_4 = 40028,
  CMD_AUTOVECTOR_3 = 40029,
  CMD_AUTOVECTOR_2 = 40030,
  CMD_EDIT_DELETE = 40035,
  // Belongs to the Edit menu; CMD_FIND_NEXT_VALUE is its counterpart in the Memory menu.
  CMD_FIND_NEXT = 40038,
  CMD_NO_ACTION = 40039,
  CMD_OPEN_SOURCE = 40041,
  CMD_NEW_SOURCE = 40042,
  CMD_SAVE_SOURCE = 40043,
  CMD_SAVE_SOURCE_AS = 40044,
  CMD_CLOSE_SOURCE = 40045,
  CMD_ASSEMBLE_FILE = 40046,
  CMD_EDIT_UNDO = 40051,
  CMD_EDIT_CUT = 40052,
  CMD_EDIT_COPY = 40053,
  CMD_EDIT_PASTE = 40054,
  CMD_FIND = 40055,
  CMD_SELECT_ALL = 40056,
  // The range holds 32 ids, both ends included, and no other command falls inside it.
  CMD_DEVICE_BASE = 10000,
  CMD_DEVICE_LAST = 10031,
};

// Dialog templates and their controls.
constexpr uint32_t DLG_SET_BREAKPOINT = 105;
constexpr uint32_t DLG_FILL_MEMORY = 107;
constexpr uint32_t DLG_CLEAR_MEMORY = 108;
constexpr uint32_t DLG_SHOW_ADDRESS = 109;
constexpr uint32_t DLG_FIND_VALUE = 110;
constexpr uint32_t DLG_COPY_MEMORY_BLOCK = 111;

constexpr int IDC_BREAK_ADDRESS = 1000;
constexpr int IDC_BREAK_CONDITIONAL = 1001;
constexpr int IDC_BREAK_VALUE = 1002;
constexpr int IDC_BREAK_OPERAND = 1003;
constexpr int IDC_BREAK_RELATION = 1004;
constexpr int IDC_BREAK_SIZE = 1005;
// Same number as IDC_BREAK_RELATION, which is harmless because the two belong to different
// dialogs.
constexpr int IDC_FILL_VALUE = 1004;
constexpr int IDC_FILL_START = 1005;
constexpr int IDC_FILL_LENGTH = 1006;
constexpr int IDC_FILL_SIZE = 1007;
constexpr int IDC_CLEAR_START = 1011;
constexpr int IDC_CLEAR_LENGTH = 1012;
constexpr int IDC_COPY_TO = 1010;
constexpr int IDC_COPY_COUNT = 1014;
constexpr int IDC_COPY_FROM = 1015;
constexpr int IDC_FIND_VALUE = 1008;
constexpr int IDC_FIND_START = 1009;
constexpr int IDC_FIND_SIZE = 1013;
constexpr int IDC_SHOW_ADDRESS = 1006;

// The reset parameters, the user interrupt and the about box.
constexpr uint32_t DLG_USER_INTERRUPT = 112;
constexpr uint32_t DLG_ABOUT = 114;
constexpr uint32_t DLG_RESET_PARAMETERS = 117;
constexpr int IDC_RESET_PC = 1000;
constexpr int IDC_RESET_STACK = 1001;
constexpr int IDC_RESET_OVERRIDE = 1002;
constexpr int IDC_INTERRUPT_LEVEL = 1007;
// The up-down ids follow no fixed offset from their fields: 1016 goes with 1018, and 1017 with
// 1007.
constexpr int IDC_INTERRUPT_VECTOR_UPDOWN = 1016;
constexpr int IDC_INTERRUPT_LEVEL_UPDOWN = 1017;
constexpr int IDC_INTERRUPT_VECTOR = 1018;

// The Devices dialog.
constexpr uint32_t DLG_DEVICES = 116;
constexpr int IDC_DEVICE_LIST = 1031;
constexpr int IDC_DEVICE_DESCRIPTION = 1033;
constexpr int IDC_DEVICE_BASE = 1035;
constexpr int IDC_DEVICE_SIZE = 1036;

// The Assembler dialog.
constexpr uint32_t DLG_ASSEMBLER = 113;
constexpr int IDC_ASM_FILE_NAME = 1019;
constexpr int IDC_ASM_BROWSE = 1020;
constexpr int IDC_ASM_OUTPUT = 1021;
constexpr int IDC_ASM_ASSEMBLE = 1022;
constexpr int IDC_ASM_CLOSE = 1023;
constexpr int IDC_ASM_LISTING = 1024;
constexpr int IDC_ASM_LOAD = 1025;
constexpr int IDC_ASM_RESET = 1026;
constexpr int IDC_ASM_USE_EDITOR = 1027;
constexpr int IDC_ASM_EDITORS = 1029;

// MDI children are numbered from here.
constexpr uint32_t MDI_FIRST_CHILD_ID = 1000;
