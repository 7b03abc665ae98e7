#pragma once
// Common dialogs: open and save file names, and the modeless Find dialog.

#include "platform/win32/types.h"

inline constexpr DWORD OFN_READONLY = 0x0001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x0004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x0008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

// lpstrFilter: pairs of a description and its patterns ("*.asm", several
// separated by ';'), each ending in a NUL, the list in a second NUL.
// Patterns match without regard to case. Without OFN_NOCHANGEDIR the
// chosen file's folder becomes the current directory.
struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
};
using LPOPENFILENAME = OPENFILENAME*;

inline constexpr DWORD FR_DOWN = 0x00001;
inline constexpr DWORD FR_WHOLEWORD = 0x00002;
inline constexpr DWORD FR_MATCHCASE = 0x00004;
inline constexpr DWORD FR_FINDNEXT = 0x00008;
inline constexpr DWORD FR_DIALOGTERM = 0x00040;
inline constexpr DWORD FR_NOUPDOWN = 0x00400;
inline constexpr DWORD FR_NOMATCHCASE = 0x00800;
inline constexpr DWORD FR_NOWHOLEWORD = 0x01000;
inline constexpr DWORD FR_HIDEUPDOWN = 0x04000;
inline constexpr DWORD FR_HIDEMATCHCASE = 0x08000;
inline constexpr DWORD FR_HIDEWHOLEWORD = 0x10000;

#define FINDMSGSTRING "commdlg_FindReplace"

// The Find dialog's controls: the text, the case box, the direction.
inline constexpr int FINDDLG_FIND_WHAT = 1152;
inline constexpr int FINDDLG_MATCH_CASE = 1041;
inline constexpr int FINDDLG_UP = 1056;
inline constexpr int FINDDLG_DOWN = 1057;

// The Find dialog sends its owner the message registered under
// FINDMSGSTRING, with lParam the FINDREPLACE; Flags then hold FR_FINDNEXT
// (with FR_DOWN and FR_MATCHCASE as chosen) or FR_DIALOGTERM.
struct FINDREPLACE {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  DWORD Flags;
  LPSTR lpstrFindWhat;
  LPSTR lpstrReplaceWith;
  WORD wFindWhatLen;
  WORD wReplaceWithLen;
  LPARAM lCustData;
};
using LPFINDREPLACE = FINDREPLACE*;

extern "C" {

BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
HWND FindText(LPFINDREPLACE fr);

}  // extern "C"
