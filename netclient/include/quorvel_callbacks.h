// Callbacks of the Quorvel network client and the status codes they carry.
//
// Everything the client learns asynchronously reaches its caller through
// these callbacks, registered with the client object: pictures, audio, the
// recorder's answers, connection events and failures. They are called on the
// library's own threads (one per session); a callback that touches the
// caller's data guards it itself, and copies any buffer it keeps: data
// pointers are valid only during the call.
//
// The first argument is always the owner window given to Initialize. A site
// of -1 means the event concerns no single site; channel and camera -1 mean
// none. `overlay` points at the caller's text-overlay settings record and
// `text` at the overlay text; both may be null.
//
// All three general types are called for each event, in the order
// GENERALPROC, GENERALPROCEX, GENERALPROCEX2, each if registered; both search
// types likewise; the three event types are independent.
#pragma once

class CWnd;

typedef void (*GENERALPROC)(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                            unsigned char* data, unsigned long length, void* overlay, unsigned char* text);
typedef void (*GENERALPROCEX)(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                              unsigned char* data, unsigned long length, unsigned char* data2,
                              unsigned long length2, void* overlay, unsigned char* text);
typedef void (*GENERALPROCEX2)(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                               unsigned char* data, unsigned long length, unsigned char* data2,
                               unsigned long length2, void* overlay, unsigned char* text, unsigned char* data3,
                               unsigned long length3, int value1, int value2);
typedef void (*SEARCHPROC)(CWnd* owner, unsigned site, int code, int channel, unsigned char* data,
                           unsigned long length, int width, int height, unsigned char* data2, unsigned long length2,
                           void* overlay, unsigned char* text);
typedef void (*SEARCHPROC2)(CWnd* owner, unsigned site, int code, int channel, unsigned char* data,
                            unsigned long length, int width, int height, unsigned char* data2,
                            unsigned long length2, void* overlay, unsigned char* text, unsigned char* data3,
                            unsigned long length3, int value1, int value2);
typedef void (*TOOLSPROC)(CWnd* owner, unsigned site, int code, int channel, int camera, unsigned char* data,
                          unsigned long length);
typedef void (*SOUNDPROC)(CWnd* owner, unsigned site, int code, int value, unsigned char* data,
                          unsigned long length);
typedef void (*SETUPPROC)(CWnd* owner, unsigned site, int code, unsigned char* data, unsigned long length);
typedef void (*BACKUPPROC)(CWnd* owner, unsigned site, int code, unsigned char* data, unsigned long length);
typedef void (*EVENTPROC)(CWnd* owner, unsigned site, int code, int value);
typedef void (*EVENTPROC2)(CWnd* owner, unsigned site, int code, int value1, int value2, int value3, int value4,
                           int value5, int value6, int value7);
typedef void (*EVENTPROC3)(CWnd* owner, unsigned site, int code, int value1, int value2, int value3, int value4,
                           int value5, int value6, int value7, unsigned value8, int value9);

// Status codes. The callbacks that receive each code are named after it.
enum QuorvelStatus : int {
  QST_PICTURE = 0,           // general: live picture, 24-bit BGR, width x height, bottom-up;
                             // search: playback picture
  QST_CAMERA_NO_PICTURE = 1, // general: the recorder reports no picture for the camera
  QST_LIVE_TIMEOUT = 3,      // general: no live picture from the site within its time-out
  QST_PICTURE_PLANES = 4,    // general: live picture as QUORVEL_PLANES (data, length its size),
                             // for a client that asked for planes (ZOziROR::SetLivePlanes)

  QST_DAY_TABLE = 10,        // search: which days of a month hold recordings (31 bytes)
  QST_HOUR_TABLE = 11,       // search: hour table of a day
  QST_MINUTE_TABLE = 12,     // search: minute table of an hour (60 bytes)
  QST_POS_RECORD = 13,       // search: POS text record

  QST_TOOLS_COLOUR = 20,     // tools: a camera's four colour values
  QST_TOOLS_RELAY = 21,      // tools: relay and alarm states
  QST_TOOLS_CLOCK = 22,      // tools: the recorder's clock
  QST_TOOLS_AUDIO_OUT = 23,  // tools: audio output states
  QST_DVR_INFO = 24,         // general: answer to the recorder-information request
  QST_TOOLS_SOUND_OUT = 25,  // tools: the selected audio output

  QST_AUDIO = 30,            // search: playback audio; sound: two-way audio
  QST_TEXT_LIST = 31,        // search: text-search list
  QST_TEXT_RESULT = 32,      // search: text-search position
  QST_STORED_FRAME = 33,     // search: a frame was stored for stored playback (data2: count
                             // as three digits; "000" when stored playback ended)
  QST_MOTION_RESULT = 34,    // search: motion-search result
  QST_TEXT_LIST_END = 35,    // search: text-search list, nothing (more) found

  QST_SETUP_SETTINGS = 40,   // setup: the settings file was received and written
  QST_SETUP_USERS16 = 41,    // setup: the users file of a 16-channel recorder
  QST_SETUP_USERS32 = 42,    // setup: the users file of a 32-channel recorder

  QST_REPORT_SENT = 60,      // general (site -1): registration report sent
  QST_REPORT_FAILED = 61,    // general (site -1): registration report failed
  QST_ADDRESS_FOUND = 62,    // general: the site's address came from the registration server
  QST_ADDRESS_FAILED = 63,   // general: the registration-server lookup failed

  QST_BACKUP_TABLE = 70,     // backup: answers of the backup session
  QST_BACKUP_HEAD = 71,
  QST_BACKUP_DATA = 72,

  QST_PLAYBACK_STATE_3 = 94, // search: playback status 3
  QST_PLAYBACK_STATE_0 = 96, // search: playback status 0, or a search-image mode the recorder lacks
  QST_PLAYBACK_STATE_1 = 97, // search: playback status 1

  QST_DECODE_FAILED = 98,    // general, search: a frame could not be decoded;
                             // setup: the target file could not be created
  QST_STREAM_STOPPED = 99,   // general: the camera's stream stopped

  QST_CONNECTED = 110,       // general, search, tools, sound, setup, backup: session connected
  QST_CLOSED = 111,          // ... session closed
  QST_LOGIN_REFUSED = 112,   // general, search, setup, backup
  QST_NO_RIGHT = 113,        // search, tools, setup, backup: the user lacks the right
  QST_LOGIN_ACCEPTED = 114,  // general, search, backup: the site's rights are now known
  QST_SETUP_LOGIN_OK = 115,  // setup: answer to the setup-login check

  QST_CONNECT_FAILED = 999,  // general, setup, backup: connecting failed
};
