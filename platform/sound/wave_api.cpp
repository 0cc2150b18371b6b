// The wave-in and wave-out calls over WaveStream, with the table of open
// handles.
#include <map>

#include "platform/sound/wave_stream.h"

namespace dvr::sound {
namespace {

// Guards the table and the counter below. It is held for lookups, inserts and erases; calls that
// can block, such as the thread join in WaveStream::Close, run outside it, so one slow stream does
// not hold up the others.
std::mutex g_tableLock;
std::map<UINT_PTR, std::shared_ptr<WaveStream>> g_streams;
// Open counts up before it uses the value, so the first handle is 0x5001. Closed numbers are not
// handed out again, and a stale handle finds nothing instead of a newer stream.
UINT_PTR g_next = 0x5000;

// Hands out a shared_ptr copy, which keeps the stream alive for the length of the caller's call
// even when another thread closes the handle and erases the entry meanwhile. Null for an unknown
// handle.
std::shared_ptr<WaveStream> Find(UINT_PTR handle) {
  std::lock_guard lock(g_tableLock);
  auto it = g_streams.find(handle);
  return it == g_streams.end() ? nullptr : it->second;
}

// The block size must agree with the other fields: 16-bit stereo gives 2 * 16 / 8 = 4, 8-bit mono
// gives 1. A null format fails as well.
bool FormatOk(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 8000 &&
         f->nSamplesPerSec <= 48000 && f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

MMRESULT Open(UINT_PTR* handle, UINT device, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD flags,
              WaveStream::Direction direction) {
  if (device != WAVE_MAPPER && device != 0) return MMSYSERR_BADDEVICEID;
  if (!FormatOk(format)) return WAVERR_BADFORMAT;
  // A query ends here, before the callback kind and the handle are looked at, so it may come with
  // a null handle, and it takes no stream from the device.
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  DWORD kind = flags & CALLBACK_TYPEMASK;
  // These are the kinds Announce can serve: no callback, a thread message or a window message.
  // Function and event callbacks are refused.
  if (kind != CALLBACK_NULL && kind != CALLBACK_THREAD && kind != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
  if (!handle) return MMSYSERR_INVALPARAM;
  PcmFormat pcm{static_cast<int>(format->nSamplesPerSec), format->nChannels, format->wBitsPerSample};
  std::shared_ptr<SoundDevice> dev = CurrentSoundDevice();
  std::unique_ptr<PcmStream> stream =
      direction == WaveStream::Direction::kIn ? dev->OpenInput(pcm) : dev->OpenOutput(pcm);
  if (!stream) return MMSYSERR_ALLOCATED;
  std::shared_ptr<WaveStream> wave;
  {
    std::lock_guard lock(g_tableLock);
    UINT_PTR id = ++g_next;
    wave = std::make_shared<WaveStream>(direction, std::move(stream), flags, callback, id);
    g_streams[id] = wave;
    *handle = id;
  }
  // The table entry is in place before the open message goes out, so a thread that receives it can
  // use the handle in wParam at once. The table lock is released by then.
  wave->AnnounceOpen();
  return MMSYSERR_NOERROR;
}

MMRESULT Prepare(UINT_PTR handle, LPWAVEHDR header, UINT size) {
  if (!Find(handle)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
  // Preparing is only a mark in the header that Queue asks for later. A leftover WHDR_DONE is
  // cleared so that a reused header does not look finished before it was queued.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT Unprepare(UINT_PTR handle, LPWAVEHDR header, UINT size) {
  auto wave = Find(handle);
  if (!wave) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  // The stream still holds a pointer to a queued header, and the caller may free the header once
  // unpreparing succeeds.
  if (wave->IsQueued(header)) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT Queue(UINT_PTR handle, LPWAVEHDR header, UINT size) {
  auto wave = Find(handle);
  if (!wave) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  // The same header twice in the queue would be marked done at its first turn while the second
  // entry still pointed to it.
  if (wave->IsQueued(header)) return MMSYSERR_INVALPARAM;
  return wave->Queue(header);
}

MMRESULT Close(UINT_PTR handle) {
  auto wave = Find(handle);
  if (!wave) return MMSYSERR_INVALHANDLE;
  MMRESULT r = wave->Close();
  // On WAVERR_STILLPLAYING the entry stays, so the caller can reset the stream and close it again
  // with the same handle.
  if (r == MMSYSERR_NOERROR) {
    std::lock_guard lock(g_tableLock);
    g_streams.erase(handle);
  }
  return r;
}

// Calls f on the stream behind the handle; the local shared_ptr keeps the stream alive until f
// returns.
template <typename F>
MMRESULT With(UINT_PTR handle, F f) {
  auto wave = Find(handle);
  return wave ? f(*wave) : MMSYSERR_INVALHANDLE;
}

// The handle types only carry the table's number. Both directions draw from one counter, so a
// wave-in and a wave-out handle never share a value.
UINT_PTR Id(HWAVEIN h) { return reinterpret_cast<UINT_PTR>(h); }
UINT_PTR Id(HWAVEOUT h) { return reinterpret_cast<UINT_PTR>(h); }

// Opens a stream and hands out its handle as the direction's handle type; a
// format query opens nothing and leaves *handle alone.
template <typename Handle>
MMRESULT OpenAs(Handle* handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD flags,
                WaveStream::Direction direction) {
  UINT_PTR id = 0;
  // A null handle is passed on as null, so that Open decides: fine for a query,
  // MMSYSERR_INVALPARAM otherwise.
  MMRESULT r = Open(handle ? &id : nullptr, device, format, callback, flags, direction);
  if (r == MMSYSERR_NOERROR && handle && !(flags & WAVE_FORMAT_QUERY)) *handle = reinterpret_cast<Handle>(id);
  return r;
}

}  // namespace
}  // namespace dvr::sound

using dvr::sound::WaveStream;
namespace ds = dvr::sound;

MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR,
                    DWORD flags) {
  return ds::OpenAs(handle, device, format, callback, flags, WaveStream::Direction::kIn);
}
MMRESULT waveInPrepareHeader(HWAVEIN h, LPWAVEHDR header, UINT size) { return ds::Prepare(ds::Id(h), header, size); }
MMRESULT waveInUnprepareHeader(HWAVEIN h, LPWAVEHDR header, UINT size) {
  return ds::Unprepare(ds::Id(h), header, size);
}
// Buffers may be added before waveInStart; they wait in the queue until recording starts.
MMRESULT waveInAddBuffer(HWAVEIN h, LPWAVEHDR header, UINT size) { return ds::Queue(ds::Id(h), header, size); }
MMRESULT waveInStart(HWAVEIN h) { return ds::With(ds::Id(h), [](WaveStream& w) { return w.Start(); }); }
MMRESULT waveInStop(HWAVEIN h) { return ds::With(ds::Id(h), [](WaveStream& w) { return w.Stop(); }); }
// Blocks until the transfer in progress has let go of its buffer, then hands back all queued
// buffers. waveInClose refuses while buffers are queued, so this comes before it.
MMRESULT waveInReset(HWAVEIN h) { return ds::With(ds::Id(h), [](WaveStream& w) { return w.Reset(); }); }
MMRESULT waveInClose(HWAVEIN h) { return ds::Close(ds::Id(h)); }

MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR,
                     DWORD flags) {
  return ds::OpenAs(handle, device, format, callback, flags, WaveStream::Direction::kOut);
}
MMRESULT waveOutPrepareHeader(HWAVEOUT h, LPWAVEHDR header, UINT size) {
  return ds::Prepare(ds::Id(h), header, size);
}
MMRESULT waveOutUnprepareHeader(HWAVEOUT h, LPWAVEHDR header, UINT size) {
  return ds::Unprepare(ds::Id(h), header, size);
}
MMRESULT waveOutWrite(HWAVEOUT h, LPWAVEHDR header, UINT size) { return ds::Queue(ds::Id(h), header, size); }
// Playback does not depend on the started flag that Reset clears, so a later waveOutWrite plays
// without any restart.
MMRESULT waveOutReset(HWAVEOUT h) { return ds::With(ds::Id(h), [](WaveStream& w) { return w.Reset(); }); }
MMRESULT waveOutClose(HWAVEOUT h) { return ds::Close(ds::Id(h)); }
