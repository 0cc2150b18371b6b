// Cordane, the PTZ library, as Corvane imports it by ordinal. Each
// operation is Cordane_<ordinal>; the library also lists them in its
// dvr_ordinal_table (platform/kernel/module.h) for callers that look them
// up at run time.
//
// The protocols it knows, by protocol index (the PT_ID the settings file
// stores), with whether the protocol has presets and how many values each
// of its three options has (0: the protocol has no such option):
//
//   index  protocol                      presets  options
//    0     Plain                          no      0 0 0
//    1     Orvik-D                        yes     8 4 2
//    2     Orvik-P                        yes     8 4 2
//    3     Tessaly                        yes     4 0 2
//    4     Quanbor                        yes     4 2 0
//    5     Vemmet                         yes     6 0 0
//    6     Parisk                         yes     8 4 2
//    7     Sondril EV                     yes     3 3 3
//    8     Filbo                          no      2 0 0
//    9     Brasko                         yes     8 2 2
//   10     Hollern                        yes     4 4 0
//   11     Fastel                         yes     8 0 2
//   12     Aderon-422                     no      2 2 0
//   13     Dyrrin                         yes     6 2 2
//   14     Internal                       yes     0 0 0
//   15     Kalvet                         no      4 0 0
//   16     Elmar                          yes     8 4 2
//   17     Cordane Long-Range Serial      no      2 0 0
//          Pan-Tilt-Zoom Protocol-Family-2-XL (60 characters: longer
//          than the settings file keeps)
//
// Option values (1 to the option's count, 1 until set) and the preset
// tour flag of each camera persist in Cordane.ini in the Windows
// directory, so a later run sees them.
//
// Bad input: an unknown protocol or option has no values (count 0, value
// 0) and setting it does nothing; a value outside 1 to the count is not
// stored. Any thread; the file is written atomically by the profile layer.
#pragma once

extern "C" {

// Ordinal 20: the name of protocol `index` into `buffer` (at most
// `size` - 1 characters and a terminator); non-zero while the index names
// a protocol, 0 after the last one (the buffer is then untouched).
int Cordane_20(int index, char* buffer, int size);

// Ordinal 9: the number of values of option `option` (0, 1 or 2) of
// protocol `protocol`; 0 when it has no such option.
int Cordane_9(int option, int protocol);

// Ordinal 10: the stored value (1 to the count) of that option.
int Cordane_10(int option, int protocol);

// Ordinal 15: stores `value` for that option.
void Cordane_15(int option, int value, int protocol);

// Ordinal 11, the preset test: non-zero when protocol `protocolId` has
// presets, 0 otherwise (unknown ids included).
int Cordane_11(int protocolId);

// Ordinals 25 and 26: the preset tour flag of camera `camera` (0-based):
// 1 when enabled, else 0; and storing it (any non-zero is 1).
int Cordane_25(int camera);
void Cordane_26(int camera, int enable);

}
