// Every operation forwards to the client object through Forward; without
// one it answers from the list below.
#include "netclient/include/ZOziROR.h"

#include "netclient/client/zoziror_wnd.h"
#include "outside/yarvik/av_video.h"

namespace {

// The answers without a client object (before Initialize, after
// Uninitialize); void operations do nothing.
constexpr int kNoClientIndex = -1;  // AddSiteInfo, AddSiteInfoEx, FindChannelIndex, GetChannel{State,Site,Camera}
constexpr int kNoClientResult = 0;  // every other int operation
constexpr const char* kNoClientName = nullptr;  // GetCameraName(int)

template <typename R, typename... P, typename... A>
R Forward(ZOziRORWnd* client, R noClient, R (ZOziRORWnd::*member)(P...), A... args) {
  return client ? (client->*member)(args...) : noClient;
}

template <typename R, typename... P, typename... A>
R Forward(ZOziRORWnd* client, R noClient, R (ZOziRORWnd::*member)(P...) const, A... args) {
  return client ? (client->*member)(args...) : noClient;
}

template <typename... P, typename... A>
void Forward(ZOziRORWnd* client, void (ZOziRORWnd::*member)(P...), A... args) {
  if (client) (client->*member)(args...);
}

}  // namespace

ZOziROR::ZOziROR() : m_client(nullptr) {}

// The one pause is Uninitialize's.
ZOziROR::~ZOziROR() { Uninitialize(); }

void ZOziROR::Initialize(CWnd* owner) {
  if (m_client) return;
  m_client = new ZOziRORWnd;
  m_client->Initialize(owner);
}

void ZOziROR::Uninitialize() {
  if (!m_client) return;
  m_client->Shutdown();  // ends with the kUninitializePauseMs pause
  delete m_client;
  m_client = nullptr;
}

int ZOziROR::AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType, unsigned livePort, unsigned toolsPort, unsigned soundPort, unsigned setupPort) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::AddSiteInfo, name, address, user, password, connectType, livePort, toolsPort, soundPort, setupPort);
}

int ZOziROR::AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType, unsigned livePort, unsigned toolsPort, unsigned soundPort, unsigned setupPort, unsigned secondLivePort) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::AddSiteInfoEx, name, address, user, password, connectType, livePort, toolsPort, soundPort, setupPort, secondLivePort);
}

int ZOziROR::GetUserAuthority(unsigned site, unsigned right) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetUserAuthority, site, right);
}

int ZOziROR::GetBoardType(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetBoardType, site);
}

int ZOziROR::GetMainNetworkVersion(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetMainNetworkVersion, site);
}

int ZOziROR::GetPosConfig() {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetPosConfig);
}

int ZOziROR::SetSecurity(int number) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetSecurity, number);
}

int ZOziROR::RequestConnectIpFromServer(int site, char* address) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestConnectIpFromServer, site, address);
}

int ZOziROR::SetRegisterServer(const char* server, const char* name, int interval) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetRegisterServer, server, name, interval);
}

void ZOziROR::SetGeneralProc(GENERALPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetGeneralProc, proc);
}

void ZOziROR::SetGeneralProcEx(GENERALPROCEX proc) {
  Forward(m_client, &ZOziRORWnd::SetGeneralProcEx, proc);
}

void ZOziROR::SetGeneralProcEx2(GENERALPROCEX2 proc) {
  Forward(m_client, &ZOziRORWnd::SetGeneralProcEx2, proc);
}

void ZOziROR::SetSearchProc(SEARCHPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetSearchProc, proc);
}

void ZOziROR::SetSearchProc2(SEARCHPROC2 proc) {
  Forward(m_client, &ZOziRORWnd::SetSearchProc2, proc);
}

void ZOziROR::SetToolsProc(TOOLSPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetToolsProc, proc);
}

void ZOziROR::SetSoundProc(SOUNDPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetSoundProc, proc);
}

void ZOziROR::SetSetupProc(SETUPPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetSetupProc, proc);
}

void ZOziROR::SetBackupProc(BACKUPPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetBackupProc, proc);
}

void ZOziROR::SetEventProc(EVENTPROC proc) {
  Forward(m_client, &ZOziRORWnd::SetEventProc, proc);
}

void ZOziROR::SetEventProc2(EVENTPROC2 proc) {
  Forward(m_client, &ZOziRORWnd::SetEventProc2, proc);
}

void ZOziROR::SetEventProc3(EVENTPROC3 proc) {
  Forward(m_client, &ZOziRORWnd::SetEventProc3, proc);
}

int ZOziROR::SetChannelInfo(unsigned channel, unsigned site, int camera) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetChannelInfo, channel, site, camera);
}

int ZOziROR::StartChannel(int channel, const char* user, const char* password, int stream) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::StartChannel, channel, user, password, stream);
}

void ZOziROR::StopChannel(int channel, int closeSite) {
  Forward(m_client, &ZOziRORWnd::StopChannel, channel, closeSite);
}

int ZOziROR::GetChannelState(unsigned channel) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::GetChannelState, channel);
}

int ZOziROR::GetChannelSite(unsigned channel) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::GetChannelSite, channel);
}

int ZOziROR::GetChannelCamera(unsigned channel) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::GetChannelCamera, channel);
}

int ZOziROR::FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any) {
  return Forward(m_client, kNoClientIndex, &ZOziRORWnd::FindChannelIndex, site, camera, from, any);
}

const char* ZOziROR::GetCameraName(int channel) {
  return Forward(m_client, kNoClientName, &ZOziRORWnd::GetCameraName, channel);
}

int ZOziROR::GetCameraName(int channel, char* buffer, unsigned long size) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetCameraName, channel, buffer, size);
}

void ZOziROR::SetLivePlanes(int on) { Forward(m_client, &ZOziRORWnd::SetLivePlanes, on); }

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

void ZOziROR::SetTextOverlayMode(int channel, int on) {
  Forward(m_client, &ZOziRORWnd::SetTextOverlayMode, channel, on);
}

int ZOziROR::GetTextOverlayMode(int channel) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetTextOverlayMode, channel);
}

int ZOziROR::RequestNextImageEx(unsigned site, int pacing1, int pacing2) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestNextImageEx, site, pacing1, pacing2);
}

int ZOziROR::RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestChangeFastOnOffCamera, site, mask);
}

int ZOziROR::SetLiveQuality(unsigned site, int quality) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetLiveQuality, site, quality);
}

int ZOziROR::SetLiveBandWidth(int bandwidth) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetLiveBandWidth, bandwidth);
}

int ZOziROR::SetLiveNetworkCapacity(int capacity) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetLiveNetworkCapacity, capacity);
}

int ZOziROR::SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetLiveTimeOut, site, on, minutes, seconds);
}

int ZOziROR::SetNetOption(unsigned site, int option, int value) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetNetOption, site, option, value);
}

int ZOziROR::SetDivisionMultiCodec(unsigned site, int division) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetDivisionMultiCodec, site, division);
}

int ZOziROR::SetSlowLiveOption(unsigned site, int option) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetSlowLiveOption, site, option);
}

int ZOziROR::RequestDVRInfo(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestDVRInfo, site);
}

int ZOziROR::StartSearch(unsigned site, const char* user, const char* password) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::StartSearch, site, user, password);
}

void ZOziROR::StopSearch(unsigned site) {
  Forward(m_client, &ZOziRORWnd::StopSearch, site);
}

int ZOziROR::RequestDateTable(unsigned site, int year, int month) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestDateTable, site, year, month);
}

int ZOziROR::RequestTimeTable(unsigned site, int year, int month, int day) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestTimeTable, site, year, month, day);
}

int ZOziROR::RequestMinuteTable(unsigned site, int year, int month, int day, int hour, int camera) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMinuteTable, site, year, month, day, hour, camera);
}

int ZOziROR::RequestSecondTable(unsigned site, int year, int month, int day, int hour, int minute, int camera) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSecondTable, site, year, month, day, hour, minute, camera);
}

int ZOziROR::RequestMoveMinute(unsigned site, int year, int month, int day, int hour, int camera, int minute) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMoveMinute, site, year, month, day, hour, camera, minute);
}

int ZOziROR::RequestMoveSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute, int second) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMoveSecond, site, year, month, day, hour, camera, minute, second);
}

int ZOziROR::RequestMoveMilliSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute, int second, int millisecond) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMoveMilliSecond, site, year, month, day, hour, camera, minute, second, millisecond);
}

int ZOziROR::RequestMovePos(unsigned site, char* position, int camera, char* text1, char* text2) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMovePos, site, position, camera, text1, text2);
}

int ZOziROR::RequestGetCurrentPosPointer(unsigned site, int* position, char* text) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestGetCurrentPosPointer, site, position, text);
}

int ZOziROR::RequestSearchImage(unsigned site, int mode, int direction) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSearchImage, site, mode, direction);
}

int ZOziROR::RequestSearchMode(unsigned site, int mode) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSearchMode, site, mode);
}

int ZOziROR::RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second, int* cameras1, int* cameras2, int count, int skip, int mode, int speed, int option) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSearch, site, year, month, day, hour, minute, second, cameras1, cameras2, count, skip, mode, speed, option);
}

int ZOziROR::RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2, int option3, unsigned char* text, int length) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSearchText, site, from, to, option1, option2, option3, text, length);
}

int ZOziROR::RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2, int option3, int* area, int rows) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestMotionSearch, site, from, to, option1, option2, option3, area, rows);
}

int ZOziROR::RequestPosEventList(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestPosEventList, site);
}

int ZOziROR::RequestPosEventList2(unsigned site, int selector) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestPosEventList2, site, selector);
}

void ZOziROR::SetSearchTextOverlayMode(unsigned site, int on) {
  Forward(m_client, &ZOziRORWnd::SetSearchTextOverlayMode, site, on);
}

int ZOziROR::GetSearchTextOverlayMode(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::GetSearchTextOverlayMode, site);
}

int ZOziROR::StartBackup(unsigned site, const char* user, const char* password) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::StartBackup, site, user, password);
}

void ZOziROR::StopBackup(unsigned site) {
  Forward(m_client, &ZOziRORWnd::StopBackup, site);
}

int ZOziROR::RequestBackupTable(unsigned site, int selector) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestBackupTable, site, selector);
}

int ZOziROR::RequestBackupData(unsigned site, int selector1, int selector2, char* data, int length) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestBackupData, site, selector1, selector2, data, length);
}

int ZOziROR::StartSetup(unsigned site, const char* user, const char* password) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::StartSetup, site, user, password);
}

void ZOziROR::StopSetup(unsigned site) {
  Forward(m_client, &ZOziRORWnd::StopSetup, site);
}

int ZOziROR::CheckSetupLogin(unsigned site, const char* user, const char* password) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::CheckSetupLogin, site, user, password);
}

int ZOziROR::RequestSetupData(unsigned site, int kind, const char* path) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestSetupData, site, kind, path);
}

int ZOziROR::RequestImageInfo(int channel, _tagCOLORHEADER* colour) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestImageInfo, channel, colour);
}

int ZOziROR::RequestRelayInfo(int channel, int relay, int value) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestRelayInfo, channel, relay, value);
}

int ZOziROR::RequestPtzCommand(int channel, unsigned command, int value, int preset) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestPtzCommand, channel, command, value, preset);
}

int ZOziROR::RequestAudioOutInfo(unsigned site, int output, int state) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestAudioOutInfo, site, output, state);
}

int ZOziROR::RequestChangeSoundOutput(unsigned site, int output, int value) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestChangeSoundOutput, site, output, value);
}

int ZOziROR::RequestShutdownCmd(unsigned site, int command) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestShutdownCmd, site, command);
}

int ZOziROR::RequestDVRTime(unsigned site) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestDVRTime, site);
}

int ZOziROR::RequestGeneralMainControlCmd(unsigned site, int command, int value) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::RequestGeneralMainControlCmd, site, command, value);
}

int ZOziROR::SetSoundMode(int channel, int mode, unsigned notifyTarget, unsigned sampleBits) {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::SetSoundMode, channel, mode, notifyTarget, sampleBits);
}

int ZOziROR::StartNotify() {
  return Forward(m_client, kNoClientResult, &ZOziRORWnd::StartNotify);
}

void ZOziROR::StopNotify() {
  Forward(m_client, &ZOziRORWnd::StopNotify);
}
