/*
 * Passes encoded frames through one shared-memory segment per camera, which holds just the latest
 * frame. The writer stores the record, the byte count and the data, then raises the segment's
 * sequence number; the reader compares that number with the last one it took to tell a new frame
 * from an old one. A frame not fetched before the next write is overwritten. Within a process both
 * sides take one lock, which also guards the table of numbers already taken.
 */
#include "outside/tessik/tessik.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "platform/files/system_root.h"

namespace {

constexpr int kCameras = 32;
constexpr std::size_t kFrameCapacity = 1244260;
// The stored frame's byte count follows the record at offset 48, so 52 of the 64 bytes are in use.
constexpr std::size_t kHeaderSize = 64;  // u64 sequence, then the 40-byte record
constexpr std::size_t kSegmentSize = kHeaderSize + kFrameCapacity;

std::string SegmentName(int camera) {
  const std::size_t root = std::hash<std::string>{}(dvr::SystemRoot().string());
  return "/dvr-tessik-" + std::to_string(root) + "-" + std::to_string(camera);
}

// A mapped segment, unmapped and closed with the object.
class Segment {
 public:
  // On failure Base() stays null, which callers must check; the destructor still closes a
  // descriptor that was opened.
  Segment(int camera, bool create) {
    const std::string name = SegmentName(camera);
    fd_ = shm_open(name.c_str(), create ? O_RDWR | O_CREAT : O_RDWR, 0600);
    if (fd_ < 0) return;
    // A new segment is filled with zeros here, so its sequence number starts at 0, which the
    // reader takes as no frame yet; one already this size keeps its contents.
    if (create && ftruncate(fd_, static_cast<off_t>(kSegmentSize)) != 0) return;
    void* p = mmap(nullptr, kSegmentSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p != MAP_FAILED) base_ = static_cast<std::uint8_t*>(p);
  }
  ~Segment() {
    if (base_) munmap(base_, kSegmentSize);
    if (fd_ >= 0) close(fd_);
  }
  std::uint8_t* Base() const { return base_; }

 private:
  int fd_ = -1;
  std::uint8_t* base_ = nullptr;
};

void PutU16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The writer and the reader of one process share a lock; between
// processes the sequence number is written last.
std::mutex g_lock;
// The last sequence number taken per camera in this process, 0 for none.
std::array<std::uint64_t, kCameras> g_seen{};
std::atomic<int> g_reads{0};

}  // namespace

extern "C" {

int Tesk_ReadCurrentEncodeInfoEx(int camera, int reread, std::uint8_t* info, std::uint8_t* frame, int frameSize, int,
                                 int) {
  if (camera < 0 || camera >= kCameras || !info) return 0;
  Segment segment(camera, false);
  std::uint8_t* base = segment.Base();
  if (!base) return 0;
  std::lock_guard lock(g_lock);
  std::uint64_t sequence = 0;
  std::memcpy(&sequence, base, sizeof sequence);
  if (sequence == 0) return 0;
  // A reread hands out the current frame and leaves it unread.
  if (!reread) {
    if (sequence == g_seen[static_cast<std::size_t>(camera)]) return 0;
    g_seen[static_cast<std::size_t>(camera)] = sequence;
  }
  std::memcpy(info, base + 8, kTessikInfoSize);
  // The copy is bound by the stored byte count, not by the record's declared length: with 5,000
  // bytes stored and a buffer of 2,000, it copies 2,000.
  const std::uint32_t written = U32(base + 8 + kTessikInfoSize);
  if (frame && frameSize > 0) {
    std::memcpy(frame, base + kHeaderSize, std::min<std::size_t>(written, static_cast<std::size_t>(frameSize)));
  }
  ++g_reads;
  return 1;
}

int Tesk_WriteCurrentFrame(int camera, int status, int codec, int width, int height, const std::uint8_t* data,
                           int dataLength, int declaredLength) {
  if (camera < 0 || camera >= kCameras || dataLength < 0 || static_cast<std::size_t>(dataLength) > kFrameCapacity ||
      (dataLength > 0 && !data)) {
    return 0;
  }
  Segment segment(camera, true);
  std::uint8_t* base = segment.Base();
  if (!base) return 0;
  std::lock_guard lock(g_lock);
  std::uint8_t record[kTessikInfoSize] = {};
  PutU32(record + 16, static_cast<std::uint32_t>(status));
  record[20] = static_cast<std::uint8_t>(codec);
  PutU16(record + 22, static_cast<unsigned>(width));
  PutU16(record + 24, static_cast<unsigned>(height));
  PutU32(record + 32, static_cast<std::uint32_t>(declaredLength));
  std::memcpy(base + 8, record, sizeof record);
  PutU32(base + 8 + kTessikInfoSize, static_cast<std::uint32_t>(dataLength));
  if (dataLength > 0) std::memcpy(base + kHeaderSize, data, static_cast<std::size_t>(dataLength));
  std::uint64_t sequence = 0;
  std::memcpy(&sequence, base, sizeof sequence);
  ++sequence;
  std::memcpy(base, &sequence, sizeof sequence);
  return 1;
}

void Tesk_RemoveCamera(int camera) {
  if (camera < 0 || camera >= kCameras) return;
  shm_unlink(SegmentName(camera).c_str());
  std::lock_guard lock(g_lock);
  // A recreated segment counts from 0 again, so an old 1 left here would make its first frame look
  // already read.
  g_seen[static_cast<std::size_t>(camera)] = 0;
}

int Tesk_ReadCount() { return g_reads.load(); }

}  // extern "C"
