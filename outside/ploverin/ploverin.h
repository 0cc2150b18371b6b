// Ploverin, the IP camera library, over FFmpeg: real streams. Each
// channel's address (KEY1 of its channel record: an http:// MJPEG or MP4
// stream, an rtsp:// stream or a file path) is opened with libavformat and
// decoded with libavcodec on a thread of the library's own per channel
// while capture runs.
//
// Pictures: a channel of output format 1 goes to the display-data
// callback as planar 4:2:0 (format 1 of the display record); any other
// output format to the image-data callback as 24-bit BGR, rows bottom-up,
// positive height (format 0). Status values to the image-data callback
// (and in the display record): 1 connecting, 2 connected, 3 disconnected
// (the address could not be opened, the stream ended or broke).
//
// What no stream can tell comes from this table per camera type (the
// TYPE of the channel record; types not listed answer as type 1):
//
// | type | resolutions (w x h, index order) | output | codec | PTZ | colour | defaults B/C/S/H | I/O in/out |
// |------|----------------------------------|--------|-------|-----|--------|------------------|------------|
// | 1    | 704x480, 352x240, 176x120        | 0      | 1     | -1  | yes    | 128/128/128/0    | 1/1        |
// | 4    | 352x240                          | 0      | 6     | -2  | no     | -                | 0/0        |
// | 8    | 1280x1024, 640x512               | 9      | 9     | 0   | yes    | 128/128/128/0    | 2/1        |
// | 14   | 704x480, 352x240                 | 0      | 1     | -1  | no     | -                | 0/0        |
// | 19   | 1920x1080                        | 0      | 1     | -2  | yes    | 110/110/127/94   | 0/0        |
// | 22   | 352x240                          | 0      | 6     | 3   | yes    | 128/128/128/0    | 4/1        |
// | 50   | 1920x1080, 1280x720, 640x360     | 1      | 1     | 5   | yes    | 128/128/128/0    | 1/1        |
// | 23   | 704x480, (none), 352x240         | 0      | 1     | -2  | no     | -                | 0/0        |
//
// Type 23's index 1 has no value: the value call answers -1 for it.
// PTZ use type: -2 no PTZ at all, -1 PTZ through the recorder's serial
// line, 0 PTZ of the camera without presets, other values the camera's
// PTZ kind. Colours are kept per channel (set, get, default).
//
// Display record (52 bytes) given to the display-data callback: channel
// (i32 at 24), width (28), height (32), format (40, 1 = planar 4:2:0),
// status (48); the rest 0.
#pragma once

#include <cstdint>

using PLOVERIN_IMAGEPROC = void (*)(void* context, int channel, const std::uint8_t* pixels, int width, int height,
                                    int size, int format, int value, int status);
using PLOVERIN_DISPLAYPROC = void (*)(void* context, const std::uint8_t* record, const std::uint8_t* pixels, int value);

// Test probes, outside the library's interface: what the application
// handed over, so that its tests can check it.
extern "C" {
// The last channel record given for `channel` (924 bytes into `out`) since
// the library was last uninitialised: 1, else 0.
int PloverinProbe_ChannelRecord(int channel, std::uint8_t* out);
// The calls made since the last take, one per line ("Initialize",
// "InitializeChannel 3", "SetOutputFormat 3 9", ...); the log is emptied.
int PloverinProbe_TakeCalls(char* out, int size);
}
