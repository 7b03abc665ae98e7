/*
 * Runs a modal dialog that lists the loaded plug-ins and shows the address range and description
 * of the selected one. The list is filled in GetDeviceEntry order and its row number is used as
 * the entry number, so the list box must not sort its rows.
 */
#include "simulator/workbench/devices_dialog.h"

#include <cstdio>

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/device_host.h"

namespace {

void FillList(HWND dialog) {
  for (int n = 0; n < DeviceCount(); ++n)
    SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetDeviceEntry(n)->name));
  SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_SETCURSEL, 0, 0);
}

}  // namespace

void ShowDevicesDialog(HWND owner) {
  DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_DEVICES), owner, DevicesDlgProc, 0);
}

void ShowDeviceInfo(int n, HWND dialog) {
  const DeviceDllEntry* entry = GetDeviceEntry(n);
  // Covers an empty device list at start-up and the -1 that LB_GETCURSEL gives without a
  // selection; the fields then keep their text.
  if (!entry) return;
  const DeviceRecord& record = entry->descriptor->busRecord;
  // The longest text is "0x" with eight digits, or ten decimal digits, so 11 bytes with the
  // terminator are enough.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(record.base));
  SetDlgItemText(dialog, IDC_DEVICE_BASE, text);
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(record.size));
  SetDlgItemText(dialog, IDC_DEVICE_SIZE, text);
  SetDlgItemText(dialog, IDC_DEVICE_DESCRIPTION, entry->description);
}

INT_PTR CALLBACK DevicesDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      FillList(dialog);
      ShowDeviceInfo(0, dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_DEVICE_LIST && HIWORD(wParam) == LBN_SELCHANGE)
        ShowDeviceInfo(static_cast<int>(SendDlgItemMessage(dialog, IDC_DEVICE_LIST, LB_GETCURSEL, 0, 0)), dialog);
      else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}
