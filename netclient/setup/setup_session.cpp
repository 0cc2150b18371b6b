/*
 * Fetches the recorder's files to disk and sends files from disk back to it. A fetch stores its
 * target path and sends a two-letter code on the caller's thread; the worker thread then feeds
 * what arrives to Consume, which alternates between collecting a head and streaming a body into a
 * temporary file. FinishBody renames that file and reports to the host. The path is read only when
 * an answer's head is complete, so let one fetch be answered before asking for the next. Sending
 * bypasses the receiver.
 */
#include "netclient/setup/setup_session.h"

#include <algorithm>
#include <cstring>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/requests.h"
#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"
#include "platform/kernel/debug_output.h"

namespace {

// ST needs no case, because Consume skips that reply before a body begins.
int StatusOf(int row) {
  switch (row) {
    case quorvel::kSetupReplyAA: return QST_SETUP_SETTINGS;
    case quorvel::kSetupReplyDD: return QST_SETUP_USERS16;
    case quorvel::kSetupReplyEE: return QST_SETUP_USERS32;
    default: return -1;
  }
}

}  // namespace

CSetupReceiver::CSetupReceiver(quorvel::SessionHost* host, CNetSocket* socket, int site)
    : CStreamReceiver(socket), m_host(host), m_site(site), m_work(kWorkArea) {
  SetSessionKind(CSetupSession::kKind);
}

// A session that ends in the middle of a body closes and removes its temporary file here.
CSetupReceiver::~CSetupReceiver() { AbandonBody(); }

// The terminating zero counts, so 259 characters is the longest path taken. A refused path leaves
// the earlier one in place.
bool CSetupReceiver::SetPath(const char* path) {
  if (!path || std::strlen(path) >= kPathSize) return false;
  std::lock_guard lock(m_pathLock);
  m_path = path;
  return true;
}

// Drops a body cut short by the lost connection and expects a code again. The base version is not
// called, since its splitter is not used here.
int CSetupReceiver::OnFirstPass() {
  AbandonBody();
  m_stage = Stage::kHead;
  m_headCount = 0;
  return 1;
}

int CSetupReceiver::ReceivePass() {
  int n = Socket()->ReceiveWithin(m_work.data(), kWorkArea, kWaitMs);
  if (n <= 0) return 1;
  return Consume(m_work.data(), n);
}

// Works through the bytes in any split. For AA0000000003xyz the first 12 bytes fill m_head,
// m_remaining becomes 3, and one WriteBody takes xyz before FinishBody runs. m_head holds a code
// and 10 header bytes, so no row of the reply table may have a longer header.
int CSetupReceiver::Consume(const BYTE* data, int length) {
  auto table = quorvel::SetupReplyTable();
  int at = 0;
  while (at < length) {
    if (m_stage == Stage::kBody) {
      // Taking no more than m_remaining leaves the bytes after the body for the next head.
      auto n = static_cast<std::size_t>(std::min<std::int64_t>(m_remaining, length - at));
      WriteBody(data + at, n);
      at += static_cast<int>(n);
      if (m_remaining == 0) FinishBody();
      continue;
    }
    // Code and header, kept across reads until complete.
    m_head[m_headCount++] = data[at++];
    if (m_headCount == 2) {
      m_row = quorvel::FindRow(table, m_head);
      if (m_row < 0) {
        OutputDebugString("setup: unknown reply code; the rest of this read is dropped\n");
        m_headCount = 0;
        return 1;
      }
    }
    // The first test guards the lookup: until the second byte is in, m_row still belongs to the
    // previous reply or is -1.
    if (m_headCount < 2 || m_headCount < 2 + table[static_cast<std::size_t>(m_row)].header_length) continue;
    m_headCount = 0;
    if (m_row == quorvel::kSetupReplyST) continue;
    // Ten digits can announce up to 9,999,999,999, which needs 64 bits; the limit is 67,108,864.
    m_remaining = quorvel::ReadDecimalField(m_head + 2, 0, 10);
    if (m_remaining < 0 || m_remaining > kLargestFile) {
      // The body cannot be followed: refuse it and end the connection.
      m_host->Setup(m_site, QST_DECODE_FAILED, nullptr, 0);
      return 0;
    }
    // A file that cannot be opened still enters the body stage, because its bytes must be counted
    // off to find the next head.
    if (!BeginBody()) m_failed = true;
    m_stage = Stage::kBody;
    // An empty body brings no byte that would reach the check above, so it is finished here.
    if (m_remaining == 0) FinishBody();
  }
  return 1;
}

bool CSetupReceiver::BeginBody() {
  m_failed = false;
  {
    // Works on a copy, so a path set while this body is arriving does not redirect it.
    std::lock_guard lock(m_pathLock);
    m_target = m_path;
  }
  if (m_target.empty()) return false;
  m_temporary = m_target + ".part";
  m_file = CreateFile(m_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The other methods take null to mean no open file.
  if (m_file == INVALID_HANDLE_VALUE) m_file = nullptr;
  return m_file != nullptr;
}

void CSetupReceiver::WriteBody(const BYTE* data, std::size_t length) {
  // Counted before the failure check, so a body that is being discarded still reaches its end.
  m_remaining -= static_cast<std::int64_t>(length);
  if (m_failed || !m_file || length == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_file, data, static_cast<DWORD>(length), &written, nullptr) || written != length) m_failed = true;
}

// Flush and close stand left of the && so that they run after a failure too. The file was opened
// without sharing, so it must be closed before it can be renamed.
void CSetupReceiver::FinishBody() {
  m_stage = Stage::kHead;
  bool ok = !m_failed && m_file;
  if (m_file) {
    ok = FlushFileBuffers(m_file) && ok;
    ok = CloseHandle(m_file) && ok;
    m_file = nullptr;
  }
  if (ok) ok = MoveFileEx(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    if (!m_temporary.empty()) DeleteFile(m_temporary.c_str());
    m_host->Setup(m_site, QST_DECODE_FAILED, nullptr, 0);
  } else {
    m_host->Setup(m_site, StatusOf(m_row), reinterpret_cast<const BYTE*>(m_target.c_str()),
                  static_cast<unsigned long>(m_target.size()));
  }
  m_temporary.clear();
  m_failed = false;
}

// Tells the host nothing. After FinishBody m_file is null, so a file already delivered is not
// touched.
void CSetupReceiver::AbandonBody() {
  if (m_file) {
    CloseHandle(m_file);
    m_file = nullptr;
    DeleteFile(m_temporary.c_str());
  }
  m_temporary.clear();
}

CSetupSession::CSetupSession(HWND owner, quorvel::SessionHost* host, int site)
    : CReceiverSession(owner, host, kKind, site) {}

CSetupSession::~CSetupSession() { Stop(); }  // while the worker may still call NewReceiver

CSetupReceiver* CSetupSession::NewReceiver() { return new CSetupReceiver(m_host, this, m_site); }

int CSetupSession::RequestSetupData(int kind, const char* path) {
  if (kind < 0 || kind > 3 || !path) return 0;
  if (kind == 2) return SendFile("AA", path);
  if (kind == 3) return SendFile("EE", path);
  // The path must be set before the code goes out, as the answer may arrive on the worker thread
  // at once.
  if (!MadeReceiver()->SetPath(path)) return 0;
  BYTE code[2] = {static_cast<BYTE>(kind == 0 ? 'C' : 'D'), static_cast<BYTE>(kind == 0 ? 'C' : 'D')};
  return quorvel::SendRaw(this, code, 2) > 0 ? 1 : 0;
}

// The whole file is read before its size goes out, so the recorder never
// gets a size that the bytes do not match.
int CSetupSession::SendFile(const char* code, const char* path) {
  HANDLE f = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE || !f) return 0;
  DWORD high = 0;
  DWORD size = GetFileSize(f, &high);
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= kLargestFile;
  // The first 6 bytes are kept for the code and size. A file of 3,000 bytes gives a buffer of
  // 3,006, sent as 6, 2,048 and 952 bytes; an empty file sends only the 6.
  std::vector<BYTE> bytes(ok ? 6 + size : 0);
  DWORD done = 0;
  while (ok && done < size) {
    DWORD n = 0;
    // A read that succeeds with 0 bytes means the file ended early; without the n > 0 test the
    // loop would not end.
    ok = ReadFile(f, bytes.data() + 6 + done, size - done, &n, nullptr) && n > 0;
    done += n;
  }
  CloseHandle(f);
  if (!ok) return 0;
  quorvel::PutCode(bytes.data(), code);
  quorvel::PutU32(bytes.data() + 2, size);
  // The code and size, then the file in pieces of 2,048 bytes.
  if (quorvel::SendRaw(this, bytes.data(), 6) <= 0) return 0;
  for (std::size_t at = 6; at < bytes.size(); at += 2048) {
    int piece = static_cast<int>(std::min<std::size_t>(2048, bytes.size() - at));
    if (quorvel::SendRaw(this, bytes.data() + at, piece) <= 0) return 0;
  }
  return 1;
}
