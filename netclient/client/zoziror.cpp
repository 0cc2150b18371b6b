// Every operation forwards to the client object; without one it returns the
// value of the uninitialised case.
#include "netclient/include/ZOziROR.h"

#include "netclient/client/zoziror_wnd.h"
#include "platform/ui/pump.h"

ZOziROR::ZOziROR() : m_client(nullptr) {}

ZOziROR::~ZOziROR() {
  Uninitialize();
  dvr::PumpFor(1000);
}

void ZOziROR::Initialize(CWnd* owner) {
  if (m_client) return;
  m_client = new ZOziRORWnd;
  m_client->Initialize(owner);
}

void ZOziROR::Uninitialize() {
  if (!m_client) return;
  m_client->Shutdown();
  delete m_client;
  m_client = nullptr;
}

int ZOziROR::AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType, unsigned port1, unsigned port2, unsigned port3, unsigned port4) {
  return m_client ? m_client->AddSiteInfo(name, address, user, password, connectType, port1, port2, port3, port4) : -1;
}

int ZOziROR::AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType, unsigned port1, unsigned port2, unsigned port3, unsigned port4, unsigned port5) {
  return m_client ? m_client->AddSiteInfoEx(name, address, user, password, connectType, port1, port2, port3, port4, port5) : -1;
}

int ZOziROR::GetUserAuthority(unsigned site, unsigned right) {
  return m_client ? m_client->GetUserAuthority(site, right) : 0;
}

int ZOziROR::GetBoardType(unsigned site) {
  return m_client ? m_client->GetBoardType(site) : 0;
}

int ZOziROR::GetMainNetworkVersion(unsigned site) {
  return m_client ? m_client->GetMainNetworkVersion(site) : 0;
}

int ZOziROR::GetPosConfig() {
  return m_client ? m_client->GetPosConfig() : 0;
}

int ZOziROR::SetSecurity(int number) {
  return m_client ? m_client->SetSecurity(number) : 0;
}

int ZOziROR::RequestConnectIpFromServer(int site, char* address) {
  return m_client ? m_client->RequestConnectIpFromServer(site, address) : 0;
}

int ZOziROR::SetRegisterServer(const char* server, const char* name, int interval) {
  return m_client ? m_client->SetRegisterServer(server, name, interval) : 0;
}

void ZOziROR::SetGeneralProc(GENERALPROC proc) {
  if (m_client) m_client->SetGeneralProc(proc);
}

void ZOziROR::SetGeneralProcEx(GENERALPROCEX proc) {
  if (m_client) m_client->SetGeneralProcEx(proc);
}

void ZOziROR::SetGeneralProcEx2(GENERALPROCEX2 proc) {
  if (m_client) m_client->SetGeneralProcEx2(proc);
}

void ZOziROR::SetSearchProc(SEARCHPROC proc) {
  if (m_client) m_client->SetSearchProc(proc);
}

void ZOziROR::SetSearchProc2(SEARCHPROC2 proc) {
  if (m_client) m_client->SetSearchProc2(proc);
}

void ZOziROR::SetToolsProc(TOOLSPROC proc) {
  if (m_client) m_client->SetToolsProc(proc);
}

void ZOziROR::SetSoundProc(SOUNDPROC proc) {
  if (m_client) m_client->SetSoundProc(proc);
}

void ZOziROR::SetSetupProc(SETUPPROC proc) {
  if (m_client) m_client->SetSetupProc(proc);
}

void ZOziROR::SetBackupProc(BACKUPPROC proc) {
  if (m_client) m_client->SetBackupProc(proc);
}

void ZOziROR::SetEventProc(EVENTPROC proc) {
  if (m_client) m_client->SetEventProc(proc);
}

void ZOziROR::SetEventProc2(EVENTPROC2 proc) {
  if (m_client) m_client->SetEventProc2(proc);
}

void ZOziROR::SetEventProc3(EVENTPROC3 proc) {
  if (m_client) m_client->SetEventProc3(proc);
}

int ZOziROR::SetChannelInfo(unsigned channel, unsigned site, int camera) {
  return m_client ? m_client->SetChannelInfo(channel, site, camera) : 0;
}

int ZOziROR::StartChannel(int channel, const char* user, const char* password, int stream) {
  return m_client ? m_client->StartChannel(channel, user, password, stream) : 0;
}

void ZOziROR::StopChannel(int channel, int closeSite) {
  if (m_client) m_client->StopChannel(channel, closeSite);
}

int ZOziROR::GetChannelState(unsigned channel) {
  return m_client ? m_client->GetChannelState(channel) : -1;
}

int ZOziROR::GetChannelSite(unsigned channel) {
  return m_client ? m_client->GetChannelSite(channel) : -1;
}

int ZOziROR::GetChannelCamera(unsigned channel) {
  return m_client ? m_client->GetChannelCamera(channel) : -1;
}

int ZOziROR::FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any) {
  return m_client ? m_client->FindChannelIndex(site, camera, from, any) : -1;
}

const char* ZOziROR::GetCameraName(int channel) {
  return m_client ? m_client->GetCameraName(channel) : nullptr;
}

int ZOziROR::GetCameraName(int channel, char* buffer, unsigned long size) {
  return m_client ? m_client->GetCameraName(channel, buffer, size) : 0;
}

void ZOziROR::SetTextOverlayMode(int channel, int on) {
  if (m_client) m_client->SetTextOverlayMode(channel, on);
}

int ZOziROR::GetTextOverlayMode(int channel) {
  return m_client ? m_client->GetTextOverlayMode(channel) : 0;
}

int ZOziROR::RequestNextImageEx(unsigned site, int value1, int value2) {
  return m_client ? m_client->RequestNextImageEx(site, value1, value2) : 0;
}

int ZOziROR::RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) {
  return m_client ? m_client->RequestChangeFastOnOffCamera(site, mask) : 0;
}

int ZOziROR::SetLiveQuality(unsigned site, int quality) {
  return m_client ? m_client->SetLiveQuality(site, quality) : 0;
}

int ZOziROR::SetLiveBandWidth(int value) {
  if (!m_client) return 0;
  m_client->SetLiveBandWidth(value);
  return 1;
}

int ZOziROR::SetLiveNetworkCapacity(int value) {
  if (!m_client) return 0;
  m_client->SetLiveNetworkCapacity(value);
  return 1;
}

int ZOziROR::SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) {
  if (!m_client) return 0;
  m_client->SetLiveTimeOut(site, on, minutes, seconds);
  return 1;
}

int ZOziROR::SetNetOption(unsigned site, int option, int value) {
  if (!m_client) return 0;
  m_client->SetNetOption(site, option, value);
  return 1;
}

int ZOziROR::SetDivisionMultiCodec(unsigned site, int division) {
  if (!m_client) return 0;
  m_client->SetDivisionMultiCodec(site, division);
  return 1;
}

int ZOziROR::SetSlowLiveOption(unsigned site, int option) {
  return m_client ? m_client->SetSlowLiveOption(site, option) : 0;
}

int ZOziROR::RequestDVRInfo(unsigned site) {
  return m_client ? m_client->RequestDVRInfo(site) : 0;
}

int ZOziROR::StartSearch(unsigned site, const char* user, const char* password) {
  return m_client ? m_client->StartSearch(site, user, password) : 0;
}

void ZOziROR::StopSearch(unsigned site) {
  if (m_client) m_client->StopSearch(site);
}

int ZOziROR::RequestDateTable(unsigned site, int year, int month) {
  return m_client ? m_client->RequestDateTable(site, year, month) : 0;
}

int ZOziROR::RequestTimeTable(unsigned site, int year, int month, int day) {
  return m_client ? m_client->RequestTimeTable(site, year, month, day) : 0;
}

int ZOziROR::RequestMinuteTable(unsigned site, int value1, int value2, int value3, int value4, int value5) {
  return m_client ? m_client->RequestMinuteTable(site, value1, value2, value3, value4, value5) : 0;
}

int ZOziROR::RequestSecondTable(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6) {
  return m_client ? m_client->RequestSecondTable(site, value1, value2, value3, value4, value5, value6) : 0;
}

int ZOziROR::RequestMoveMinute(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6) {
  return m_client ? m_client->RequestMoveMinute(site, value1, value2, value3, value4, value5, value6) : 0;
}

int ZOziROR::RequestMoveSecond(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6, int value7) {
  return m_client ? m_client->RequestMoveSecond(site, value1, value2, value3, value4, value5, value6, value7) : 0;
}

int ZOziROR::RequestMoveMilliSecond(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6, int value7, int value8) {
  return m_client ? m_client->RequestMoveMilliSecond(site, value1, value2, value3, value4, value5, value6, value7, value8) : 0;
}

int ZOziROR::RequestMovePos(unsigned site, char* position, int value, char* text1, char* text2) {
  return m_client ? m_client->RequestMovePos(site, position, value, text1, text2) : 0;
}

int ZOziROR::RequestGetCurrentPosPointer(unsigned site, int* value, char* text) {
  return m_client ? m_client->RequestGetCurrentPosPointer(site, value, text) : 0;
}

int ZOziROR::RequestSearchImage(unsigned site, int value1, int value2) {
  return m_client ? m_client->RequestSearchImage(site, value1, value2) : 0;
}

int ZOziROR::RequestSearchMode(unsigned site, int mode) {
  return m_client ? m_client->RequestSearchMode(site, mode) : 0;
}

int ZOziROR::RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second, int* cameras1, int* cameras2, int count, int skip, int mode, int speed, int option) {
  return m_client ? m_client->RequestSearch(site, year, month, day, hour, minute, second, cameras1, cameras2, count, skip, mode, speed, option) : 0;
}

int ZOziROR::RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int value1, int value2, int value3, unsigned char* text, int length) {
  return m_client ? m_client->RequestSearchText(site, from, to, value1, value2, value3, text, length) : 0;
}

int ZOziROR::RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int value1, int value2, int value3, int* area, int length) {
  return m_client ? m_client->RequestMotionSearch(site, from, to, value1, value2, value3, area, length) : 0;
}

int ZOziROR::RequestPosEventList(unsigned site) {
  return m_client ? m_client->RequestPosEventList(site) : 0;
}

int ZOziROR::RequestPosEventList2(unsigned site, int value) {
  return m_client ? m_client->RequestPosEventList2(site, value) : 0;
}

void ZOziROR::SetSearchTextOverlayMode(unsigned site, int on) {
  if (m_client) m_client->SetSearchTextOverlayMode(site, on);
}

int ZOziROR::GetSearchTextOverlayMode(unsigned site) {
  return m_client ? m_client->GetSearchTextOverlayMode(site) : 0;
}

int ZOziROR::StartBackup(unsigned site, const char* user, const char* password) {
  return m_client ? m_client->StartBackup(site, user, password) : 0;
}

void ZOziROR::StopBackup(unsigned site) {
  if (m_client) m_client->StopBackup(site);
}

int ZOziROR::RequestBackupTable(unsigned site, int value) {
  return m_client ? m_client->RequestBackupTable(site, value) : 0;
}

int ZOziROR::RequestBackupData(unsigned site, int value1, int value2, char* text, int value3) {
  return m_client ? m_client->RequestBackupData(site, value1, value2, text, value3) : 0;
}

int ZOziROR::StartSetup(unsigned site, const char* user, const char* password) {
  return m_client ? m_client->StartSetup(site, user, password) : 0;
}

void ZOziROR::StopSetup(unsigned site) {
  if (m_client) m_client->StopSetup(site);
}

int ZOziROR::CheckSetupLogin(unsigned site, const char* user, const char* password) {
  return m_client ? m_client->CheckSetupLogin(site, user, password) : 0;
}

int ZOziROR::RequestSetupData(unsigned site, int kind, const char* path) {
  return m_client ? m_client->RequestSetupData(site, kind, path) : 0;
}

int ZOziROR::RequestImageInfo(int channel, _tagCOLORHEADER* colour) {
  return m_client ? m_client->RequestImageInfo(channel, colour) : 0;
}

int ZOziROR::RequestRelayInfo(int channel, int relay, int value) {
  return m_client ? m_client->RequestRelayInfo(channel, relay, value) : 0;
}

int ZOziROR::RequestPtzCommand(int channel, unsigned command, int value1, int value2) {
  return m_client ? m_client->RequestPtzCommand(channel, command, value1, value2) : 0;
}

int ZOziROR::RequestAudioOutInfo(unsigned site, int value1, int value2) {
  return m_client ? m_client->RequestAudioOutInfo(site, value1, value2) : 0;
}

int ZOziROR::RequestChangeSoundOutput(unsigned site, int value1, int value2) {
  return m_client ? m_client->RequestChangeSoundOutput(site, value1, value2) : 0;
}

int ZOziROR::RequestShutdownCmd(unsigned site, int command) {
  return m_client ? m_client->RequestShutdownCmd(site, command) : 0;
}

int ZOziROR::RequestDVRTime(unsigned site) {
  return m_client ? m_client->RequestDVRTime(site) : 0;
}

int ZOziROR::RequestGeneralMainControlCmd(unsigned site, int command, int value) {
  return m_client ? m_client->RequestGeneralMainControlCmd(site, command, value) : 0;
}

int ZOziROR::SetSoundMode(int channel, int mode, unsigned value1, unsigned value2) {
  return m_client ? m_client->SetSoundMode(channel, mode, value1, value2) : 0;
}

int ZOziROR::StartNotify() {
  return m_client ? m_client->StartNotify() : 0;
}

void ZOziROR::StopNotify() {
  if (m_client) m_client->StopNotify();
}
