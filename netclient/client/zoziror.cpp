// The exported class's life, its callback switches and the plane holds.
// Its other members, the operations, stand beside the client object's
// parts they work on (client_*.cpp); each answers for itself when there is
// no client object.
#include "netclient/include/ZOziROR.h"

#include "netclient/client/zoziror_wnd.h"
#include "outside/yarvik/av_video.h"

using namespace quorvel;

ZOziROR::ZOziROR() : m_client(nullptr) {}

// The one pause is Uninitialize's.
ZOziROR::~ZOziROR() { Uninitialize(); }

void ZOziROR::Initialize(CWnd* owner) {
  if (!m_client) m_client = new ZOziRORWnd(owner);
}

void ZOziROR::Uninitialize() {
  if (!m_client) return;
  m_client->Shutdown();  // ends with the kUninitializePauseMs pause
  delete m_client;
  m_client = nullptr;
}

int ZOziROR::GetPosConfig() { return m_client ? m_client->m_posConfig.load() : kNoClientResult; }

void ZOziROR::SetLivePlanes(int on) {
  if (m_client) m_client->m_livePlanes = on != 0;
}

// Each callback switch replaces what its slot held; the session threads
// read the slots as they call.
void ZOziROR::SetGeneralProc(GENERALPROC proc) {
  if (m_client) m_client->m_general = proc;
}
void ZOziROR::SetGeneralProcEx(GENERALPROCEX proc) {
  if (m_client) m_client->m_generalEx = proc;
}
void ZOziROR::SetGeneralProcEx2(GENERALPROCEX2 proc) {
  if (m_client) m_client->m_generalEx2 = proc;
}
void ZOziROR::SetSearchProc(SEARCHPROC proc) {
  if (m_client) m_client->m_search = proc;
}
void ZOziROR::SetSearchProc2(SEARCHPROC2 proc) {
  if (m_client) m_client->m_search2 = proc;
}
void ZOziROR::SetToolsProc(TOOLSPROC proc) {
  if (m_client) m_client->m_tools = proc;
}
void ZOziROR::SetSoundProc(SOUNDPROC proc) {
  if (m_client) m_client->m_sound = proc;
}
void ZOziROR::SetSetupProc(SETUPPROC proc) {
  if (m_client) m_client->m_setup = proc;
}
void ZOziROR::SetBackupProc(BACKUPPROC proc) {
  if (m_client) m_client->m_backup = proc;
}
void ZOziROR::SetEventProc(EVENTPROC proc) {
  if (m_client) m_client->m_event = proc;
}
void ZOziROR::SetEventProc2(EVENTPROC2 proc) {
  if (m_client) m_client->m_event2 = proc;
}
void ZOziROR::SetEventProc3(EVENTPROC3 proc) {
  if (m_client) m_client->m_event3 = proc;
}

struct ZOziROR::PlaneHold::State {
  avvideo::PlaneHold hold;
  QUORVEL_PLANES held{};
};

ZOziROR::PlaneHold::PlaneHold() : m_state(nullptr) {}

ZOziROR::PlaneHold::~PlaneHold() { delete m_state; }

int ZOziROR::PlaneHold::Take(const QUORVEL_PLANES* planes) {
  Release();
  if (!planes || !planes->picture) return 0;
  if (!m_state) m_state = new State;
  avvideo::Planes given;
  given.picture = picture::Planar(planes->y, planes->yStride, planes->u, planes->uStride, planes->v,
                                  planes->vStride, planes->width, planes->height);
  given.frame = planes->picture;
  if (!m_state->hold.Take(given)) return 0;
  m_state->held = *planes;
  m_state->held.picture = m_state->hold.Held().frame;
  return 1;
}

void ZOziROR::PlaneHold::Release() {
  if (!m_state) return;
  m_state->hold.Release();
  m_state->held = QUORVEL_PLANES{};
}

const QUORVEL_PLANES* ZOziROR::PlaneHold::Held() const {
  return m_state && m_state->held.picture ? &m_state->held : nullptr;
}
