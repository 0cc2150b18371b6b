// Sirrahn, the ONVIF discovery library: asks an ONVIF camera for its media
// profiles and their stream addresses.
//
// ONVIF_SetConnectionInfo keeps the camera's service address
// ("http://host[:port]/path"), user and password. ONVIF_GetStreamURI posts
// GetProfiles and then, per profile, GetStreamUri (RTP-Unicast over RTSP)
// to that address as SOAP 1.2 over HTTP/1.1, each with a WS-Security
// UsernameToken whose password digest is Base64(SHA-1(nonce + created +
// password)), and fills up to `count` profile records in the device's
// order. The service address is used for the media requests as well
// (devices answer both there; a separate media address is not looked up).
//
// Profile record (1,356 bytes): i32 at 0 the slot's profile number (-1
// left in slots not filled), width (i32 at 32), height (36), encoding
// (40: 0 JPEG, 1 MPEG-4, 2 H.264), the stream address (char[1024] at 72),
// the option text "profile=<token>" (char[256] at 1096), the stream's port
// (i32 at 1352, 554 when the address names none). Texts are cut to their
// fields and always terminated.
//
// Results: the number of records filled; 0 on a SOAP fault, malformed
// XML, an unreachable device or a refused login (nothing filled then).
// Threads: calls are serialised inside; one camera at a time.
#pragma once

#include <cstdint>

extern "C" {
int ONVIF_SetConnectionInfo(const char* address, const char* user, const char* password);
int ONVIF_GetStreamURI(std::uint8_t* profiles, int count);
// Fills one record with the first profile (as ONVIF_GetStreamURI does for
// its first slot).
int ONVIF_GetProfile(std::uint8_t* profile);
}
