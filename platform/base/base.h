// Everything of the base layer in one include: Win32 types and errors, the
// rectangle functions, the C-runtime helpers and the MFC-style value
// classes (CString, CPoint, CSize, CRect, CTime, CTimeSpan, the arrays and
// lists).
#pragma once

#include "platform/base/array.h"
#include "platform/base/crt.h"
#include "platform/base/show_window.h"
#include "platform/base/errors.h"
#include "platform/base/list.h"
#include "platform/base/point_size.h"
#include "platform/base/rect.h"
#include "platform/base/rect_functions.h"
#include "platform/base/string_class.h"
#include "platform/base/time_class.h"
#include "platform/base/wintypes.h"
