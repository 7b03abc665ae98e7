/*
 * Turns plain edit controls into numeric entry fields by subclassing them. Setup stores the
 * owner's commit function in the edit's user data and puts a field procedure in front of the edit
 * class's own; both field procedures run FieldProc, which filters typing and pastes and decides
 * when to commit. CommitField parses the text and writes it back through ShowFieldValue, so a
 * valid entry ends in its canonical form. One saved class procedure serves all the fields, and the
 * user data of a field is taken by its commit function.
 */
#include "simulator/workbench/entry_field.h"

#include <algorithm>
#include <cstdio>

namespace {

// The edit class's own procedure, behind every field's subclass.
WNDPROC EditClassProc = nullptr;

// The character Ctrl+V types, which the edit takes as its paste.
constexpr int CTRL_V = 'V' - '@';

int DigitValue(int c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A digit past the base is no digit: 'A' gives 10, which base 16 takes and base 10 turns into
  // -1.
  return v < base ? v : -1;
}

int BaseOf(FieldForm form) { return form == FIELD_DECIMAL ? 10 : 16; }

void Setup(HWND edit, FieldCommit commit, WNDPROC subclass) {
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
  SendMessage(edit, EM_LIMITTEXT, FIELD_MAX_CHARS, 0);
  // The commit function goes in before the subclass, so FieldProc finds it from its first message
  // on.
  SetWindowLongPtr(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(commit));
  const auto previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
  // Setting up a field twice returns one of these two procedures; kept as the class procedure, it
  // would make FieldProc call itself without end.
  if (previous != HexFieldProc && previous != DecimalFieldProc) EditClassProc = previous;
}

LRESULT FieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int base) {
  const auto commit = reinterpret_cast<FieldCommit>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_KILLFOCUS:
      // Leaves by break, not return: the edit must still see the focus go to hide its caret.
      if (commit && SendMessage(hwnd, EM_GETMODIFY, 0, 0)) commit(hwnd);
      break;
    case WM_PASTE: PasteIntoField(hwnd, EditClassProc, base); return 0;
    case WM_CHAR: {
      const int c = static_cast<int>(wParam);
      if (c == '\r') {
        if (commit) commit(hwnd);
        // Enter stops here, since a single-line edit would answer it with a beep.
        return 0;
      }
      if (!FieldPassesCharacter(c, base)) return 0;
      break;
    }
    default: break;
  }
  return CallWindowProc(EditClassProc, hwnd, msg, wParam, lParam);
}

}  // namespace

void SetupHexField(HWND edit, FieldCommit commit) { Setup(edit, commit, HexFieldProc); }
void SetupDecimalField(HWND edit, FieldCommit commit) { Setup(edit, commit, DecimalFieldProc); }

bool FieldTakesCharacter(int c, int base) { return DigitValue(c, base) >= 0 || c == '.'; }

bool FieldPassesCharacter(int c, int base) { return FieldTakesCharacter(c, base) || c == VK_BACK || c == CTRL_V; }

void PasteIntoField(HWND edit, WNDPROC editProc, int base) {
  std::string taken;
  if (!OpenClipboard(edit)) return;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    // Unfit characters are dropped one by one, so "12 34h" pasted into a hex field arrives as
    // "1234". A failed lock gives null and takes nothing.
    for (const char* p = static_cast<const char*>(GlobalLock(data)); p && *p; ++p)
      if (FieldTakesCharacter(static_cast<unsigned char>(*p), base)) taken += *p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  // An empty replacement would still take the selection away.
  if (!taken.empty()) CallWindowProc(editProc, edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(taken.c_str()));
}

bool CommitField(HWND edit, FieldForm form, uint32_t* value) {
  char text[FIELD_MAX_CHARS + 1] = "";
  GetWindowText(edit, text, sizeof text);
  const int base = BaseOf(form);
  // Eight hex digits fill 32 bits exactly; eight decimal ones stay below.
  uint32_t v = 0;
  for (const char* p = text; *p; ++p) {
    const int digit = DigitValue(static_cast<unsigned char>(*p), base);
    if (digit < 0) return false;
    // "1F" in base 16 goes 0 * 16 + 1 = 1, then 1 * 16 + 15 = 31.
    v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  ShowFieldValue(edit, form, v);
  *value = v;
  return true;
}

bool CommitRamAddressField(HWND edit, uint32_t* value) {
  // The last byte of RAM.
  constexpr uint32_t HIGHEST_ADDRESS = 0x7FFFF;
  // Parsed into a local, so an address past the end of RAM never reaches the caller's value:
  // "80000" is first shown as 00080000, then limited and shown again as 0007FFFF.
  uint32_t typed = *value;
  if (!CommitField(edit, FIELD_ADDRESS, &typed)) return false;
  *value = std::min(typed, HIGHEST_ADDRESS);
  ShowFieldValue(edit, FIELD_ADDRESS, *value);
  return true;
}

void ShowFieldValue(HWND edit, FieldForm form, uint32_t value) { SetWindowText(edit, FieldText(form, value).c_str()); }

std::string FieldText(FieldForm form, uint32_t value) {
  char text[16];
  switch (form) {
    case FIELD_BYTE: std::snprintf(text, sizeof text, "%02X", value & 0xFFu); break;
    case FIELD_WORD: std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu); break;
    case FIELD_DECIMAL: std::snprintf(text, sizeof text, "%u", value); break;
    default: std::snprintf(text, sizeof text, "%08X", value); break;
  }
  return text;
}

FieldForm FieldFormOfSize(int size) {
  switch (size) {
    case 0: return FIELD_BYTE;
    case 1: return FIELD_WORD;
    default: return FIELD_LONG;
  }
}

// Two hex digits for each byte of the size.
int FieldLimitOfSize(int size) {
  switch (size) {
    case 0: return 2;
    case 1: return 4;
    default: return 8;
  }
}

LRESULT CALLBACK HexFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return FieldProc(hwnd, msg, wParam, lParam, 16);
}

LRESULT CALLBACK DecimalFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return FieldProc(hwnd, msg, wParam, lParam, 10);
}
