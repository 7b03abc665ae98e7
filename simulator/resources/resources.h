#pragma once
// The workbench's resource tables: menu 102, accelerator table 103 and
// icon 104.

#include "platform/win32/resources.h"

// Makes the tables the resources of the program's own instance.
void RegisterWorkbenchResources(HINSTANCE instance);
const ResourceSet& WorkbenchResources();
