// The drawing API in one include: device contexts, objects, regions,
// bitmaps and blits, shapes, text, images and system metrics.
#pragma once

#include "platform/base/errors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw_dib.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/images.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/system_metrics.h"
#include "platform/gdi/text.h"
