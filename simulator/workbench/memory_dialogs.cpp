/*
 * Runs the memory dialogs and carries out what they ask. A command first sets the starting values
 * its dialog will show, then runs the dialog modally; the fields commit into the shared state g
 * while it is up, and RAM is written or searched after it ends with IDOK. One dialog procedure and
 * one field table serve the four dialogs, so fields with the same role share a variable. Find
 * leaves its value, size and last match in g, from which Find Next goes on without a dialog.
 */
#include "simulator/workbench/memory_dialogs.h"

#include <algorithm>
#include <memory>
#include <new>

#include "simulator/core/debug_access.h"
#include "simulator/core/ram.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/memory_window.h"

namespace {

struct MemoryDialogsState {
  uint32_t firstAddress = 0;
  uint32_t secondAddress = 0;
  uint32_t length = 0;
  uint32_t fillValue = 0;
  int fillSize = 0;
  uint32_t findValue = 0;
  int findSize = 0;
  // Wider than an address, so that one byte past 0xFFFFFFFF is not 0.
  uint64_t findStart = 0;
  bool searched = false;
};

MemoryDialogsState g;

struct FieldPlace {
  int id;
  bool decimal;
};

// The fields of the different dialogs together; InitMemoryDialog skips those its dialog lacks.
// Values and addresses are hexadecimal, lengths and counts decimal.
constexpr FieldPlace FIELDS[] = {
    {IDC_FILL_VALUE, false},  {IDC_FILL_START, false}, {IDC_FILL_LENGTH, true}, {IDC_CLEAR_START, false},
    {IDC_CLEAR_LENGTH, true}, {IDC_COPY_COUNT, true},  {IDC_COPY_FROM, false},  {IDC_COPY_TO, false},
    {IDC_FIND_VALUE, false},  {IDC_FIND_START, false},
};

constexpr const char* FILL_SIZES[] = {"bytes", "words", "longs"};
constexpr const char* FIND_SIZES[] = {"byte", "word", "long"};

// Where a field's value lives, and how it is written back.
struct FieldTarget {
  uint32_t* value;
  FieldForm form;
};

// For IDC_FIND_START the pointer leads to the caller's own 32-bit copy, because g.findStart is 64
// bits wide; the caller must keep that copy alive and store it back itself. The default case
// covers the two length fields and the copy count, which share g.length.
FieldTarget TargetOf(int id, uint32_t* findStart) {
  switch (id) {
    case IDC_FILL_VALUE: return {&g.fillValue, FieldFormOfSize(g.fillSize)};
    case IDC_FIND_VALUE: return {&g.findValue, FieldFormOfSize(g.findSize)};
    case IDC_FILL_START:
    case IDC_CLEAR_START:
    case IDC_COPY_FROM: return {&g.firstAddress, FIELD_ADDRESS};
    case IDC_COPY_TO: return {&g.secondAddress, FIELD_ADDRESS};
    case IDC_FIND_START: return {findStart, FIELD_ADDRESS};
    default: return {&g.length, FIELD_DECIMAL};
  }
}

void CommitMemoryField(HWND edit) {
  uint32_t findStart = static_cast<uint32_t>(g.findStart);
  const int id = GetDlgCtrlID(edit);
  const FieldTarget target = TargetOf(id, &findStart);
  if (CommitField(edit, target.form, target.value) && id == IDC_FIND_START) g.findStart = findStart;
}

void FillSizeList(HWND dialog, int id, const char* const (&names)[3]) {
  HWND list = GetDlgItem(dialog, id);
  if (!list) return;
  for (const char* name : names) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the size in g must already be 0 to agree with the
  // first entry; the Fill and Find commands see to that.
  SendMessage(list, CB_SETCURSEL, 0, 0);
}

void InitMemoryDialog(HWND dialog) {
  FillSizeList(dialog, IDC_FILL_SIZE, FILL_SIZES);
  FillSizeList(dialog, IDC_FIND_SIZE, FIND_SIZES);
  for (const FieldPlace& place : FIELDS) {
    HWND edit = GetDlgItem(dialog, place.id);
    if (!edit) continue;
    if (place.decimal) SetupDecimalField(edit, CommitMemoryField);
    else SetupHexField(edit, CommitMemoryField);
    uint32_t findStart = static_cast<uint32_t>(g.findStart);
    const FieldTarget target = TargetOf(place.id, &findStart);
    ShowFieldValue(edit, target.form, *target.value);
  }
}

// The new size must be in g before the commit, since TargetOf takes the value field's form from
// it. EM_LIMITTEXT restrains later typing and leaves longer text standing, so the field is
// committed again under the new form.
void SizeChosen(HWND dialog, int listId) {
  const bool fill = listId == IDC_FILL_SIZE;
  const int size = static_cast<int>(SendDlgItemMessage(dialog, listId, CB_GETCURSEL, 0, 0));
  if (size < 0) return;
  (fill ? g.fillSize : g.findSize) = size;
  HWND value = GetDlgItem(dialog, fill ? IDC_FILL_VALUE : IDC_FIND_VALUE);
  SendMessage(value, EM_LIMITTEXT, static_cast<WPARAM>(FieldLimitOfSize(size)), 0);
  CommitMemoryField(value);
}

INT_PTR RunDialog(uint32_t id, HWND owner) {
  return DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(id), owner, MemoryDlgProc, 0);
}

// Only bytes below the end of RAM exist, so a range is walked in 64 bits
// and ends there: an address past 0xFFFFFFFF must never come round to 0.
void FillRam(uint64_t address, uint32_t count, uint32_t value, int size) {
  // count is in units of the size, not in bytes: three longs from 0x1000, with RAM reaching that
  // far, go to 0x1000, 0x1004 and 0x1008.
  const uint64_t step = size == 0 ? 1 : size == 1 ? 2 : 4;
  for (uint32_t i = 0; i < count && address < RAM_SIZE; ++i, address += step) {
    const auto a = static_cast<uint32_t>(address);
    if (size == 0) MemPokeByte(a, static_cast<uint8_t>(value));
    else if (size == 1) MemPokeWord(a, static_cast<uint16_t>(value));
    else MemPokeLong(a, value);
  }
}

// Source bytes past the end of RAM read as 0, so a copy that runs over it fills the rest of its
// target with zeros.
uint8_t PeekByteAt(uint64_t address) { return address < RAM_SIZE ? MemPeekByte(static_cast<uint32_t>(address)) : 0; }

// The block is read whole before any of it is written, so overlapping
// blocks copy as they were; only the part that lands inside RAM is kept.
void CopyRam(uint64_t from, uint64_t to, uint32_t count) {
  // Must come before the subtraction, which would wrap to a huge unsigned count for a target
  // beyond RAM. With to at RAM_SIZE - 4 and a count of 10, kept is 4.
  if (to >= RAM_SIZE) return;
  const uint64_t kept = std::min<uint64_t>(count, RAM_SIZE - to);
  if (kept == 0) return;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kept]);
  if (!buffer) return;
  for (uint64_t i = 0; i < kept; ++i) buffer[i] = PeekByteAt(from + i);
  for (uint64_t i = 0; i < kept; ++i) MemPokeByte(static_cast<uint32_t>(to + i), buffer[i]);
}

// The value is cut to the size searched for: 0x1234 as a byte matches 0x34.
bool MatchesAt(uint32_t address, uint32_t value, int size) {
  switch (size) {
    case 0: return MemPeekByte(address) == (value & 0xFFu);
    case 1: return MemPeekWord(address) == (value & 0xFFFFu);
    default: return MemPeekLong(address) == value;
  }
}

// The next search goes on after the match shown, so that Find Next moves
// from one match to the next; after a miss it begins where this one did.
void SearchOn() {
  if (const auto match = FindValueInMemory(g.findValue, g.findStart, g.findSize)) g.findStart = *match;
}

}  // namespace

void ResetMemoryDialogs() { g = MemoryDialogsState{}; }

INT_PTR FillMemoryCommand(HWND owner) {
  // Zeroed before the dialog opens, because InitMemoryDialog shows what g holds.
  g.firstAddress = g.length = g.fillValue = 0;
  g.fillSize = 0;
  const INT_PTR result = RunDialog(DLG_FILL_MEMORY, owner);
  // Cancel gives 0, and a dialog that can't be created gives 0 or -1, so neither reaches RAM.
  if (result == IDOK) FillRam(g.firstAddress, g.length, g.fillValue, g.fillSize);
  return result;
}

INT_PTR ClearMemoryCommand(HWND owner) {
  g.firstAddress = g.length = 0;
  const INT_PTR result = RunDialog(DLG_CLEAR_MEMORY, owner);
  if (result == IDOK) FillRam(g.firstAddress, g.length, 0, 0);
  return result;
}

INT_PTR CopyMemoryBlockCommand(HWND owner) {
  g.firstAddress = g.secondAddress = g.length = 0;
  const INT_PTR result = RunDialog(DLG_COPY_MEMORY_BLOCK, owner);
  if (result == IDOK) CopyRam(g.firstAddress, g.secondAddress, g.length);
  return result;
}

INT_PTR FindValueCommand(HWND owner) {
  g.findStart = IsMemoryWindowOpen() ? GetMemoryCursor() : 0;
  g.findValue = 0;
  g.findSize = 0;
  const INT_PTR result = RunDialog(DLG_FIND_VALUE, owner);
  if (result == IDOK) {
    g.searched = true;
    SearchOn();
  }
  return result;
}

void FindNextValueCommand() {
  if (!g.searched) {
    FindValueCommand(GetMdiClient());
    return;
  }
  SearchOn();
}

std::optional<uint32_t> FindValueInMemory(uint32_t value, uint64_t start, int size) {
  // The highest address at which a whole value still fits: RAM_SIZE - 4 for a long. Counting in 64
  // bits lets a start of 0xFFFFFFFF go on to 0x100000000 and end as a miss, where 32 bits would
  // wrap to 0.
  const uint64_t last = RAM_SIZE - (size == 0 ? 1 : size == 1 ? 2 : 4);
  for (uint64_t a = start + 1; a <= last; ++a) {
    if (MatchesAt(static_cast<uint32_t>(a), value, size)) {
      ShowMemoryAddress(static_cast<uint32_t>(a));
      return static_cast<uint32_t>(a);
    }
  }
  MessageBox(GetMdiClient(), "Value not found in memory", "Find", MB_OK | MB_ICONEXCLAMATION);
  return std::nullopt;
}

INT_PTR CALLBACK MemoryDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: InitMemoryDialog(dialog); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? IDOK : 0);
        return TRUE;
      }
      // The lists send other notifications under the same id, such as the one for dropping down; a
      // changed selection is the one that matters.
      if ((id == IDC_FILL_SIZE || id == IDC_FIND_SIZE) && HIWORD(wParam) == CBN_SELCHANGE) {
        SizeChosen(dialog, id);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}
