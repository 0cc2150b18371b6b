// The kernel part of the Windows platform in one include: synchronisation,
// waits, threads, time, named mutexes across processes, the process list,
// program start, modules and system information. Each facility has its own
// header with its contract.
#pragma once

#include "platform/kernel/command_line.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/critical_section.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/event.h"
#include "platform/kernel/format_message.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/module.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/net_users.h"
#include "platform/kernel/os_version.h"
#include "platform/kernel/process.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/sync_objects.h"
#include "platform/kernel/system_info.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/time_zone.h"
#include "platform/kernel/waitable.h"
#include "platform/kernel/wide_text.h"
#include "platform/kernel/working_set.h"
