#pragma once
// The workbench's dialog templates, in dialog units.

#include <span>

#include "platform/win32/resources.h"

std::span<const DialogResource> WorkbenchDialogTemplates();
