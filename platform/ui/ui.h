// The window layer in one include: classes, windows, the standard controls,
// their tree, state and rectangles, focus, message queues, timers, pumping
// waits, hooks and windows of other processes. Each facility has its own
// header with its contract.
#pragma once

#include "platform/ui/controls/controls.h"
#include "platform/ui/find_window.h"
#include "platform/ui/focus.h"
#include "platform/ui/hooks.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/messages.h"
#include "platform/ui/pump.h"
#include "platform/ui/timer.h"
#include "platform/ui/ui_errors.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_rect.h"
#include "platform/ui/window_state.h"
#include "platform/ui/window_tree.h"
