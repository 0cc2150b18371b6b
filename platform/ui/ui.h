// The window layer in one include: classes, windows, the standard controls,
// their tree, state and rectangles, focus, message queues, timers, pumping
// waits, hooks and windows of other processes. Each facility has its own
// header with its contract.
#pragma once

#include "platform/ui/controls/controls.h"
#include "platform/ui/window/find_window.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/hooks.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/core/messages.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/queue/timer.h"
#include "platform/ui/core/ui_errors.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"
