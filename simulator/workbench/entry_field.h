#pragma once
// The numeric entry fields of the dialogs and tool windows. A field takes
// its text only when it is empty or all digits; anything else (a "." left
// in it, say) keeps the text as typed and the value it had before.

#include <cstdint>
#include <string>

#include "platform/win32/win32.h"

// How a committed value is written back into its field.
enum FieldForm {
  FIELD_ADDRESS,  // "%08X"
  FIELD_BYTE,     // "%02X" of the low 8 bits
  FIELD_WORD,     // "%04X" of the low 16 bits
  FIELD_LONG,     // "%08X"
  FIELD_DECIMAL,  // "%u", read in base 10
};

constexpr int FIELD_MAX_CHARS = 8;

// A field's own commit, called on Enter, and on leaving the field when the
// user changed its text since the program last wrote it: an unchanged text
// has nothing to write, and what it shows may be older than its value (a
// run goes on behind it, a view moves on from the address it names).
using FieldCommit = void (*)(HWND edit);

// Fixed font, eight characters, and a subclass that lets through the
// digits of the field's base, "." and backspace, typed or pasted, and
// commits through the given function.
void SetupHexField(HWND edit, FieldCommit commit);
void SetupDecimalField(HWND edit, FieldCommit commit);

// What typing puts into a field of a base (16 or 10): its digits and ".".
bool FieldTakesCharacter(int c, int base);
// The characters a field passes on to its edit: those, backspace, and
// Ctrl+V, the edit's paste.
bool FieldPassesCharacter(int c, int base);
// A paste into such a field takes what typing its characters would, within
// the field's limit, and nothing at all without a word; editProc is the
// edit class's own procedure.
void PasteIntoField(HWND edit, WNDPROC editProc, int base);

// The shared rule: when the text (its first eight characters) is empty or
// all digits, value receives it, the field shows its canonical form and the
// result is true; otherwise nothing changes.
bool CommitField(HWND edit, FieldForm form, uint32_t* value);
// The shared rule for an address in RAM: a value past its last byte means
// that byte; the field shows "%08X".
bool CommitRamAddressField(HWND edit, uint32_t* value);
// Writes a value in a form without reading the field.
void ShowFieldValue(HWND edit, FieldForm form, uint32_t value);
// A value in a form, as a field would show it.
std::string FieldText(FieldForm form, uint32_t value);

// A value field by a size list's entry (0 byte, 1 word, 2 long): its form
// and its character limit.
FieldForm FieldFormOfSize(int size);
int FieldLimitOfSize(int size);

LRESULT CALLBACK HexFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DecimalFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
