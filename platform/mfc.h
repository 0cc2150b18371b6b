// The MFC-style classes over the Windows API in one include.
#pragma once

#include "platform/win32.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/image_list_drag.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/ole_data.h"
#include "platform/mfc/ole_drop_target.h"
#include "platform/mfc/shared_file.h"
#include "platform/mfc/tree_ctrl.h"
#include "platform/mfc/mfc.h"
