// The Windows API of the platform layer in one include, for suite code that
// is written against Win32. Facilities below include their own headers only.
#pragma once

#include "platform/base/base.h"
#include "platform/crypto/wincrypt.h"
#include "platform/display/display.h"
#include "platform/display/input.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/net/winsock.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/sound/mmsystem.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/layered_window.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/treeview/treeview.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui.h"
