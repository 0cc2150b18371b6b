/*
 * Picks the sound device for the whole process. A device given to SetSoundDevice wins; without
 * one, CurrentSoundDevice probes on first need and keeps the result. Both work under g_lock, so
 * concurrent first calls probe once.
 */
#include <cstdlib>
#include <cstring>

#include "platform/sound/sound_device.h"

namespace dvr::sound {
namespace {

std::mutex g_lock;
std::shared_ptr<SoundDevice> g_chosen;  // set by SetSoundDevice
std::shared_ptr<SoundDevice> g_probed;  // the choice by DVR_SOUND and probe, made once

std::shared_ptr<SoundDevice> Probe() {
  const char* want = std::getenv("DVR_SOUND");
  if (want && std::strcmp(want, "null") == 0) return MakeNullDevice();
  if (want && std::strcmp(want, "scripted") == 0) return std::make_shared<ScriptedDevice>();
  if (auto alsa = MakeAlsaDevice()) return alsa;
  return MakeNullDevice();
}

}  // namespace

std::shared_ptr<SoundDevice> CurrentSoundDevice() {
  std::lock_guard lock(g_lock);
  if (g_chosen) return g_chosen;
  if (!g_probed) g_probed = Probe();
  return g_probed;
}

void SetSoundDevice(std::shared_ptr<SoundDevice> device) {
  std::lock_guard lock(g_lock);
  // Null withdraws the choice, and the probed device is used again.
  g_chosen = std::move(device);
}

}  // namespace dvr::sound
