#pragma once
// Our own Win32-shaped platform layer over Qt 6 Widgets: the calls, records
// and constants the simulator's workbench is written against.

#include "platform/win32/commdlg.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/files.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/mdi.h"
#include "platform/win32/menus.h"
#include "platform/win32/messages.h"
#include "platform/win32/resources.h"
#include "platform/win32/types.h"
#include "platform/win32/user.h"
