// WideToAnsi: UTF-16 text (account names of the user enumeration) to the
// ANSI code page, which is UTF-8 here, so one character may take several
// bytes: ask for the length first (null target) and give a target of that
// length plus one.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/wide_text.h"

// target null: the bytes the conversion of `count` characters of `text`
// needs (-1: up to its zero), without a terminating zero. With a target of
// `targetSize` bytes: converts and returns the bytes written, less one when
// the last byte written is a zero (so -1 gives the length and a terminated
// target). -1 when the conversion fails (the target is too small, bad
// arguments) or a character had no ANSI form.
int WideToAnsi(char* target, const WCHAR* text, int count, int targetSize);
