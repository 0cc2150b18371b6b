// Sensor, relay and sound records (sections Sensor%d, VS_SENSOR%d, RELAY%d
// and the sound keys of System), as loaded by CConfigData::LoadSensor,
// GetVsSensor, LoadRelays and LoadSound.
//
// Plain structures that the sensor, relay and system pages copy and edit in
// place. The event action of a sensor is owned by the CConfigData that
// loaded it (a VS sensor's by the page that owns the record).
#pragma once

#include <cstdint>

struct EVENTACTION;

// RELAYCOUNT beyond this in a file is damage, not a relay board.
inline constexpr int kMaxRelayRecords = 255;

struct SENSORREC {
  int32_t SENSOR_USE;
  int32_t SENSOR_TYPE;
  int32_t CheckInterval;
  char SENSOR_POS[100];
  int32_t CameraCount;     // cameras linked: the flags set in Sen_Camera
  int32_t Sen_Camera[32];  // one flag per camera, 0-based
  int32_t RunState;        // 0 after a load, never stored
  int32_t RunCamera;       // -1 after a load, never stored
  int32_t ForceSave;
  int32_t Sensor_Event;  // switch of pAction
  EVENTACTION* pAction;
};

struct RELAYREC {
  char RELAY_NAME[20];
  int32_t Unused[20];  // not filled by the model; zero after a load
  int32_t TRIGGER_USE;
  int32_t TRIGGER_VAL;
};
static_assert(sizeof(RELAYREC) == 108);

struct SOUNDREC {
  int32_t SoundUse;
  int32_t SoundChannel;
  int32_t SoundVolume;
};
