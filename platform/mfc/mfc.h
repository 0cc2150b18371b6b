// The MFC-style class library in one include: CObject and run-time class
// information, CCmdTarget and message maps, CWnd, the standard control
// classes, dialogs, CWinThread and CWinApp, the drawing classes (CDC and
// the window DCs, CGdiObject and its kinds, CImageList).
// Each facility has its own header with its contract.
#pragma once

#include "platform/mfc/afx_types.h"
#include "platform/mfc/cmd_target.h"
#include "platform/mfc/common_dialog.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/handle_wrappers.h"
#include "platform/mfc/message_map.h"
#include "platform/mfc/object.h"
#include "platform/mfc/temp_maps.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/window_dc.h"
#include "platform/mfc/window_message_macros.h"
#include "platform/mfc/wnd.h"
