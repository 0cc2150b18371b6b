// user.tmp, the remote recorder's user list in remote setup: the users
// page reads it after the download and writes it for the send-back.
//
// Layout, little-endian: the user count n (i32), then n records whose
// layout follows the remote recorder's channel mode: in mode 32 the first
// 232 bytes of USERREC (id char[30], password char[30], rights 8 x i32,
// channels 32 x i32, carried1, isDefault, carried2); in mode 16 the same
// with 16 channels (168 bytes: the channels at 92, carried1 at 156,
// isDefault at 160, carried2 at 164).
//
// Reading takes a file only when its length is exactly 4 + n records with
// n from 0 to 100 and every id holds its zero; texts are cut at their
// first zero and at 29 bytes; mode 16 leaves channels 17 to 32 of the
// caller's records as they are; `mask` becomes 0. Anything else (another
// length, channel mode, a missing file) is unreadable: FALSE, nothing
// changed. Writing replaces the file whole (temporary file and rename), so
// the send-back never finds half a list.
//
// Any thread; no state.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/core/users/user_record.h"

// The record size of a channel mode: 232 (32), 168 (16), else 0.
int UserTmpRecordSize(int nChannelMode);

// `users` has room for kMaxUsers records; `*pCount` receives n.
BOOL ReadUserTmp(const char* pszPath, int nChannelMode, USERREC* users, int* pCount);
// FALSE (the old file kept) when the mode is neither 16 nor 32, the count
// is outside 0..100 or the file cannot be replaced.
BOOL WriteUserTmp(const char* pszPath, int nChannelMode, const USERREC* users, int nCount);
