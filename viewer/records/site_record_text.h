// How the main window reads a status or event record: its camera, and the
// short text (the last-event display) and long text (the status list) it
// shows for it.
#pragma once

#include "platform/base/string_class.h"
#include "viewer/records/site_log_record.h"

// The record's camera, 0 to 31, or -1. A camera value of -2 means the mask
// field holds a camera number: the field becomes that camera's bit (0 when
// the number is not a camera, which then is -1). Otherwise the camera is
// the lowest bit of the mask.
int TakeRecordCamera(SITE_LOG_RECORD& record);

// The two texts for the record and its camera (from TakeRecordCamera);
// `when` is the record's time as the long text shows it. FALSE when the
// record shows nothing (an event that names no camera).
BOOL FormatRecordTexts(const SITE_LOG_RECORD& record, int camera, const char* when, CString* shortText,
                       CString* longText);
