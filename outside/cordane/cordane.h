// Cordane, the PTZ library, as Corvane imports it by ordinal. Each
// operation is Cordane_<ordinal>; the library also lists them in its
// dvr_ordinal_table (platform/kernel/module.h) for callers that look them
// up at run time.
//
// The protocols it knows, by the protocol id the settings file stores
// (PT_ID), with whether the protocol has presets:
//
//   id  protocol         presets        id  protocol         presets
//    1  Pelco-D          yes             9  Bosch            yes
//    2  Pelco-P          yes            10  Honeywell        yes
//    3  Samsung          yes            11  Fastrax          yes
//    4  LG               yes            12  AD-422           no
//    5  Vicon            yes            13  Dynacolor        yes
//    6  Panasonic        yes            14  Internal         yes (20)
//    7  Sony EVI         yes            15  Kalatel          no
//    8  Philips          no             16  Elmo             yes
//
// Any other id is no protocol. Stateless; any thread.
#pragma once

extern "C" {

// Ordinal 11, the preset test: non-zero when protocol `protocolId` has
// presets, 0 otherwise (unknown ids included).
int Cordane_11(int protocolId);

}
