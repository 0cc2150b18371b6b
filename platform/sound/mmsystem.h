// The wave-audio and RIFF-file calls of the Windows multimedia API that the
// suite makes: wave-in and wave-out on the wave mapper with a thread (or
// window) to notify, the device list, and the mmio calls that read and
// write a WAVE file chunk by chunk.
//
// Behind the wave calls stands the selected sound device (sound_device.h):
// ALSA when the machine has a sound card, otherwise a null device that
// plays and records silence at real-time rate, or a scripted device chosen
// by a test. Only 8- and 16-bit PCM is taken (WAVE_FORMAT_PCM, 1 or 2
// channels, 8,000 to 48,000 samples a second); any other format fails with
// WAVERR_BADFORMAT.
//
// Buffers: a header must be prepared before it is queued and unprepared
// after it came back (WHDR_DONE set, WHDR_INQUEUE clear). While a header is
// queued its data belongs to the device; the caller keeps both alive until
// the header is done. Each done header is announced to the callback thread
// (PostThreadMessage) or window (PostMessage) as MM_WIM_DATA / MM_WOM_DONE
// with the handle in wParam and the header in lParam, in queue order.
// waveInReset / waveOutReset announce every header they return before
// they return.
//
// Threads: each open handle has a thread of its own that moves the data;
// every call may be made from any thread. Results are MMRESULT codes
// (MMSYSERR_NOERROR on success); the text of a code comes from
// waveInGetErrorText / waveOutGetErrorText.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

using MMRESULT = UINT;
using HWAVEIN = struct HWAVEIN__*;
using HWAVEOUT = struct HWAVEOUT__*;
using LPHWAVEIN = HWAVEIN*;
using LPHWAVEOUT = HWAVEOUT*;
using FOURCC = DWORD;
using HMMIO = struct HMMIO__*;

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_ALLOCATED 4u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NODRIVER 6u
#define MMSYSERR_NOMEM 7u
#define MMSYSERR_INVALFLAG 10u
#define MMSYSERR_INVALPARAM 11u
#define WAVERR_BADFORMAT 32u
#define WAVERR_STILLPLAYING 33u
#define WAVERR_UNPREPARED 34u
#define MMIOERR_CANNOTOPEN 257u
#define MMIOERR_CANNOTREAD 259u
#define MMIOERR_CANNOTWRITE 260u
#define MMIOERR_CANNOTSEEK 261u
#define MMIOERR_CHUNKNOTFOUND 265u

#define WAVE_MAPPER (static_cast<UINT>(-1))
#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_QUERY 0x0001u
#define CALLBACK_TYPEMASK 0x00070000u
#define CALLBACK_NULL 0x00000000u
#define CALLBACK_WINDOW 0x00010000u
#define CALLBACK_THREAD 0x00020000u

#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define MM_WIM_OPEN 0x3BE
#define MM_WIM_CLOSE 0x3BF
#define MM_WIM_DATA 0x3C0

#define WHDR_DONE 0x00000001u
#define WHDR_PREPARED 0x00000002u
#define WHDR_INQUEUE 0x00000010u

#define MAXPNAMELEN 32
#define MAXERRORLENGTH 256

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

struct WAVEINCAPS {
  WORD wMid;
  WORD wPid;
  UINT vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
};
struct WAVEOUTCAPS {
  WORD wMid;
  WORD wPid;
  UINT vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
  DWORD dwSupport;
};
using LPWAVEINCAPS = WAVEINCAPS*;
using LPWAVEOUTCAPS = WAVEOUTCAPS*;

// ---- device list ------------------------------------------------------------
// One device each way: the selected sound device. Its name is in szPname.
UINT waveInGetNumDevs();
UINT waveOutGetNumDevs();
MMRESULT waveInGetDevCaps(UINT_PTR device, LPWAVEINCAPS caps, UINT size);
MMRESULT waveOutGetDevCaps(UINT_PTR device, LPWAVEOUTCAPS caps, UINT size);

// ---- wave-in ------------------------------------------------------------------
// `device` is WAVE_MAPPER or 0. `callback` is a thread id (CALLBACK_THREAD)
// or an HWND (CALLBACK_WINDOW); MM_WIM_OPEN is announced at once.
MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR instance, DWORD flags);
MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
// WAVERR_STILLPLAYING while the header is queued.
MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInStart(HWAVEIN handle);
// Stops recording; the buffer being filled comes back with what it holds,
// empty queued buffers stay queued.
MMRESULT waveInStop(HWAVEIN handle);
// Stops recording and returns every queued buffer (done).
MMRESULT waveInReset(HWAVEIN handle);
// WAVERR_STILLPLAYING while buffers are queued; MM_WIM_CLOSE is announced.
MMRESULT waveInClose(HWAVEIN handle);
MMRESULT waveInGetErrorText(MMRESULT error, LPSTR text, UINT size);

// ---- wave-out -----------------------------------------------------------------
MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
// Queues a prepared header; it is played in order and comes back done.
MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size);
// Stops playing and returns every queued buffer (done).
MMRESULT waveOutReset(HWAVEOUT handle);
MMRESULT waveOutClose(HWAVEOUT handle);
MMRESULT waveOutGetErrorText(MMRESULT error, LPSTR text, UINT size);

// ---- RIFF files ---------------------------------------------------------------------
#define MMIO_READ 0x00000000u
#define MMIO_WRITE 0x00000001u
#define MMIO_READWRITE 0x00000002u
#define MMIO_CREATE 0x00001000u
#define MMIO_ALLOCBUF 0x00010000u
#define MMIO_CREATERIFF 0x0020u
#define MMIO_CREATELIST 0x0040u
#define MMIO_FINDCHUNK 0x0010u
#define MMIO_FINDRIFF 0x0020u
#define MMIO_FINDLIST 0x0040u

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
         (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;  // RIFF and LIST chunks
  DWORD dwDataOffset;
  DWORD dwFlags;
};
using LPMMCKINFO = MMCKINFO*;
struct MMIOINFO;  // not used here: pass null
using LPMMIOINFO = MMIOINFO*;
using HPSTR = char*;

// Opens a file for writing (MMIO_CREATE | MMIO_WRITE, optionally
// MMIO_ALLOCBUF) or an existing one for reading (MMIO_READ, which is 0).
// Null on failure (the last error tells why). A handle is for reading or
// for writing, never both.
HMMIO mmioOpen(LPSTR path, LPMMIOINFO info, DWORD flags);

// Reading. Descends into the next chunk, from the current position, that
// fits the search: MMIO_FINDRIFF a "RIFF" chunk of form ckinfo->fccType,
// MMIO_FINDLIST a "LIST" chunk of that form, MMIO_FINDCHUNK a chunk of id
// ckinfo->ckid, no flag the next chunk whatever it is. Chunks that do not
// fit are skipped with their pad byte (chunks are padded to even lengths).
// The search stays inside `parent` when one is given. On success ckinfo
// holds the chunk's id, size, form type (RIFF and LIST) and data offset,
// and the position is at its data (after the form type). A chunk whose
// stated size runs past its parent or the end of the file ends the search:
// MMIOERR_CHUNKNOTFOUND, as when nothing fits.
MMRESULT mmioDescend(HMMIO handle, LPMMCKINFO ckinfo, const MMCKINFO* parent, UINT flags);
// Bytes read into `data` from the current position (fewer at the end of
// the file, 0 there), or -1.
LONG mmioRead(HMMIO handle, HPSTR data, LONG length);
// Starts a chunk at the current position: writes its id (and for
// MMIO_CREATERIFF / MMIO_CREATELIST the form type) and a size that
// mmioAscend fills in. Sets ckinfo->dwDataOffset.
MMRESULT mmioCreateChunk(HMMIO handle, LPMMCKINFO ckinfo, UINT flags);
// Bytes written, or -1.
LONG mmioWrite(HMMIO handle, const char* data, LONG length);
// Writing: ends the chunk, writes its true size, pads it to an even
// length. Reading: moves past the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO handle, LPMMCKINFO ckinfo, UINT flags);
MMRESULT mmioClose(HMMIO handle, UINT flags);
