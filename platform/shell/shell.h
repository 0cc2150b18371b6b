// The shell's functions in one include: opening programs, documents and
// addresses (ShellExecute; ShellExecuteEx starts programs,
// platform/kernel/shell_execute.h), the special folders, the tray icon and
// the application bar, recursive registry deletion, and the folder browser
// with SHGetPathFromIDList (platform/ui/common_dialogs.h).
#pragma once

#include "platform/shell/hresult.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/registry_tree.h"
#include "platform/shell/shell_open.h"
#include "platform/shell/shell_folders.h"
#include "platform/ui/dialog/common_dialogs.h"
