// Load Program: open-file dialog, breakpoints removed, loader, error box.
#include "simulator/workbench/load_program.h"

#include "platform/win32/commdlg.h"
#include "simulator/core/breakpoints.h"
#include "simulator/tools/loader/srecord_loader.h"

namespace {

constexpr char PROGRAM_FILTER[] = "MC68000 Programs (*.h68)\0*.h68\0";
constexpr DWORD PATH_BUFFER_SIZE = 256;

}  // namespace

int LoadProgramCommand(HWND owner) {
  char path[PATH_BUFFER_SIZE] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = PROGRAM_FILTER;
  ofn.lpstrFile = path;
  ofn.nMaxFile = PATH_BUFFER_SIZE;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileName(&ofn)) return 0;
  // Step Over's hidden breakpoint goes too: its word must not land in the new program.
  BpRemoveAll();
  const int code = LoadSrecordFile(path);
  if (code != LOAD_OK) ShowLoadError(owner, code);
  return 1;
}

void ShowLoadError(HWND owner, int code) {
  MessageBox(owner, LoadErrorText(code), "Load Program Error", MB_OK | MB_ICONEXCLAMATION);
}
