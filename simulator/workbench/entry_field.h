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

// A field's own commit, called when it loses the focus or takes Enter.
using FieldCommit = void (*)(HWND edit);

// When leaving a field commits it: always, or only a text the user changed
// since the program last wrote it. A field that names where a view starts
// takes the second: the view may have moved on since, and leaving the
// field must not take it back.
enum class FieldLeave { COMMITS, COMMITS_CHANGED };

// Fixed font, eight characters, and a subclass that lets through the
// digits of the field's base, "." and backspace, and commits through the
// given function.
void SetupHexField(HWND edit, FieldCommit commit, FieldLeave leave = FieldLeave::COMMITS);
void SetupDecimalField(HWND edit, FieldCommit commit);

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
LRESULT CALLBACK ChangedHexFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DecimalFieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
