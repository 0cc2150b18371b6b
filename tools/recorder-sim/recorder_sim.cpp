/*
 * Serves all ports of the simulated recorder from one thread, which polls the listeners, the
 * connections and an eventfd. Bytes read from a connection are split into messages; each is
 * recorded for the waiting test and then answered through Write, which applies the faults. Calls
 * from other threads don't touch sockets: they queue a request under mutex_ and write the eventfd,
 * and the serving thread takes the queues over and does the work. That is why connections_ needs
 * no lock, and why the destructor must join the thread before it closes anything.
 */
#include "tools/recorder-sim/recorder_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/reply_splitter.h"
#include "tools/recorder-sim/recorder_connection.h"
#include "tools/recorder-sim/loopback_address.h"

namespace recorder_sim {

const char* PortName(Port port) {
  // The names stand in the order of the Port enum, whose value is the index.
  static constexpr const char* kNames[kPortCount] = {"live", "live2", "tools", "sound", "setup", "register"};
  return kNames[static_cast<int>(port)];
}

namespace {

// Accept hands this table to the connection, and ReadFrom looks up the splitter's row index in it
// again, so both must get the same table for a port.
std::span<const quorvel::FrameRow> TableFor(Port port) {
  switch (port) {
    case Port::kSetup: return quorvel::SetupRequestWireTable();
    case Port::kRegister: return quorvel::RegisterRequestTable();
    default: return quorvel::RequestWireTable();
  }
}

int Listen(std::uint16_t port, std::uint16_t* bound) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = LoopbackAddress(port);
  socklen_t len = sizeof a;
  // Port 0 lets the system choose, so the address is read back after binding to learn the real
  // number.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *bound = ntohs(a.sin_port);
  return fd;
}

}  // namespace

// faults_ is copied from options_, not from the parameter, which has been moved from by then. This
// relies on options_ being declared before faults_ in the class.
RecorderSim::RecorderSim(Options options) : options_(std::move(options)), faults_(options_.faults) {
  listeners_.fill(-1);
}

RecorderSim::~RecorderSim() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // The thread may be in a poll without time-out, so setting the flag alone might not end it.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
    thread_.join();
  }
  CloseAll();
}

// Descriptors are reset to -1, so the destructor can run this again after a failed Start without
// closing a number that has been reused.
void RecorderSim::CloseAll() {
  for (auto& c : connections_) ::close(c->fd);
  connections_.clear();
  for (int& fd : listeners_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (wake_fd_ >= 0) ::close(wake_fd_);
  wake_fd_ = -1;
}

bool RecorderSim::Start() {
  if (thread_.joinable()) return false;
  for (int i = 0; i < kPortCount; ++i) {
    // With a base of 5000 the setup port, at index 4, gets 5004; without one each port is
    // ephemeral.
    auto want = static_cast<std::uint16_t>(options_.port_base > 0 ? options_.port_base + i : 0);
    listeners_[i] = Listen(want, &ports_[i]);
    if (listeners_[i] < 0) {
      CloseAll();
      return false;
    }
  }
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) {
    CloseAll();
    return false;
  }
  const Clock::time_point now = Clock::now();
  // timed_ is filled before the thread exists, so it needs no lock.
  timed_.next_frame = timed_.next_tone = now;
  timed_.next_event = now + std::chrono::milliseconds(options_.unasked.event_interval_ms);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void RecorderSim::Run() {
  while (true) {
    // Rebuilt on each pass in a fixed order: the eventfd at 0, the six listeners at 1 to 6,
    // connections from 7. The revents start at 0, so after an interrupted poll nothing looks
    // ready.
    std::vector<pollfd> fds;
    fds.push_back({wake_fd_, POLLIN, 0});
    for (int fd : listeners_) fds.push_back({fd, POLLIN, 0});
    for (auto& c : connections_) fds.push_back({c->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), UnaskedWaitMs(Clock::now())) < 0 && errno != EINTR) return;

    // The wake-up is taken before the queues: a request queued after the
    // swap below leaves its wake-up pending for the next poll, where reading
    // the wake-up after the swap would swallow it and leave the request
    // waiting for unrelated traffic.
    if (fds[0].revents) {
      std::uint64_t n;
      [[maybe_unused]] ssize_t r = ::read(wake_fd_, &n, sizeof n);
    }
    std::deque<Outgoing> out;
    std::vector<Port> drops;
    std::vector<std::pair<Port, int>> pushes;
    {
      // The lock covers only the hand-over. Write and Record take the same mutex, so answering
      // while holding it would deadlock.
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (new_loop_) {
        timed_.loop = std::move(*new_loop_);
        new_loop_.reset();
        timed_.next_frame = Clock::now();
        for (auto& c : connections_) c->loop_at.clear();
      }
      out.swap(outgoing_);
      drops.swap(drops_);
      pushes.swap(pushes_);
    }
    // Drops go first and only mark the connection, so a picture pushed in the same pass skips it.
    for (Port p : drops)
      for (auto& c : connections_)
        if (c->port == p) c->closing = true;
    for (auto [p, camera] : pushes)
      for (auto& c : connections_)
        if (c->port == p && !c->closing) Write(*c, ScriptAnswer(*c, camera, true));
    for (const Outgoing& o : out) {
      for (auto& c : connections_)
        if (c->port == o.port) Write(*c, o.bytes);
    }
    SendUnasked(Clock::now());
    // Connections first (their pollfds follow the listeners), then accepts,
    // so that the indexes stay valid.
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      if (fds[1 + kPortCount + i].revents && !ReadFrom(*connections_[i])) connections_[i]->closing = true;
    }
    // Sockets are closed here, after all reads, because removing a connection earlier would shift
    // the indexes into fds.
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) {
      if (c->closing) ::close(c->fd);
      return c->closing;
    });
    for (int i = 0; i < kPortCount; ++i)
      if (fds[1 + static_cast<std::size_t>(i)].revents & POLLIN) Accept(i);
  }
}

void RecorderSim::Accept(int index) {
  int fd = ::accept4(listeners_[index], nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  int id;
  {
    std::lock_guard lock(mutex_);
    id = next_connection_++;
    ++accepted_[index];
  }
  const auto port = static_cast<Port>(index);
  connections_.push_back(std::make_unique<Connection>(fd, port, id, TableFor(port)));
  // The confirmation goes out before any tone, as the tone flag is set only after it.
  if (port == Port::kSound && options_.sound.confirm) {
    Write(*connections_.back(), SoundConfirmation());
    connections_.back()->tone = options_.unasked.sound_tone;
  }
  arrived_.notify_all();
}

bool RecorderSim::ReadFrom(Connection& c) {
  BYTE buffer[65536];
  ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
  // Zero means the peer closed; an interrupted or empty read keeps the connection.
  if (n <= 0) return n < 0 && (errno == EINTR || errno == EAGAIN);
  if (c.port == Port::kSound) {
    ReadSound(c, buffer, static_cast<std::size_t>(n));
    return !c.closing;
  }
  // One read may hold several messages or part of one. Once closing is set, the rest are ignored:
  // with close_after 2, three messages in one read leave two recorded.
  auto result = c.splitter.Feed(buffer, static_cast<std::size_t>(n), [&](const quorvel::SplitMessage& s) {
    if (c.closing) return;
    const quorvel::FrameRow& row = TableFor(c.port)[static_cast<std::size_t>(s.index)];
    Received m{c.port, c.id, std::string(row.code, 2), std::vector<BYTE>(s.header, s.header + s.header_length),
               std::vector<BYTE>(s.body, s.body + std::max(s.body_length, 0))};
    // Recorded before it is answered, so a client that has the reply can already find its request
    // in Messages.
    Record(m);
    Write(c, AnswerFor(c, m));
    int limit;
    {
      std::lock_guard lock(mutex_);
      limit = faults_.close_after;
    }
    if (limit > 0 && ++c.messages >= limit) c.closing = true;
  });
  return result == quorvel::SplitResult::kContinue && !c.closing;
}

// Audio packets are framed by their own header, not by the tables.
void RecorderSim::ReadSound(Connection& c, const BYTE* data, std::size_t length) {
  std::vector<BYTE>& p = c.sound_pending;
  p.insert(p.end(), data, data + length);
  while (p.size() >= 12) {
    // The payload length is little-endian: bytes 0x40 0x01 mean 320, so the packet is complete at
    // 332 bytes. Until then it stays pending for the next read.
    std::size_t payload = p[8] | (p[9] << 8);
    if (p.size() < 12 + payload) break;
    Received m{c.port, c.id, "AU", std::vector<BYTE>(p.begin(), p.begin() + 12),
               std::vector<BYTE>(p.begin() + 12, p.begin() + 12 + static_cast<long>(payload))};
    p.erase(p.begin(), p.begin() + 12 + static_cast<long>(payload));
    Record(m);
    if (options_.sound.echo) {
      std::vector<BYTE> back = m.header;
      // Only the channel changes, low byte first; the length in the copied header still fits the
      // payload.
      back[2] = static_cast<BYTE>(options_.sound.echo_channel & 0xFF);
      back[3] = static_cast<BYTE>((options_.sound.echo_channel >> 8) & 0xFF);
      back.insert(back.end(), m.body.begin(), m.body.end());
      Write(c, back);
    }
  }
}

void RecorderSim::Record(const Received& m) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(m);
  }
  arrived_.notify_all();
}

void RecorderSim::Write(Connection& c, const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return;
  Faults f;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the pauses and sends below run without the lock.
    f = faults_;
  }
  std::vector<std::size_t> cuts = f.cuts;
  // Chunks are turned into cuts: 10 bytes in chunks of 4 are cut at 4 and 8, and the end is added
  // below.
  if (cuts.empty() && f.chunk > 0)
    for (std::size_t at = f.chunk; at < bytes.size(); at += f.chunk) cuts.push_back(at);
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(bytes.size());
  std::size_t from = 0;
  for (std::size_t to : cuts) {
    // Cuts past the end are clamped and repeated ones skipped: 0, 6, 6, 50 on 10 bytes send 6
    // bytes, then 4.
    to = std::min(to, bytes.size());
    if (to <= from) continue;
    // This pause holds up the serving thread, and with it every other connection.
    if (f.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f.delay_ms));
    while (from < to) {
      // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and could end the test
      // process. A send may also take fewer bytes than asked, hence the loop.
      ssize_t n = ::send(c.fd, bytes.data() + from, to - from, MSG_NOSIGNAL);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        c.closing = true;
        return;
      }
      from += static_cast<std::size_t>(n);
    }
  }
}

std::vector<Received> RecorderSim::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

bool RecorderSim::WaitForMessages(Port port, std::string_view code, int count, std::chrono::milliseconds timeout,
                                  Received* out) const {
  std::unique_lock lock(mutex_);
  const Received* last = nullptr;
  bool done = arrived_.wait_for(lock, timeout, [&] {
    int seen = 0;
    for (const Received& m : messages_) {
      // Stops at the message that brings the tally to count, so out gets that one even if more
      // have arrived. A count below 1 is not matched and times out.
      if (m.port == port && m.code == code && ++seen == count) {
        last = &m;
        return true;
      }
    }
    return false;
  });
  // The pointer goes into messages_, so the copy is made while the lock is still held.
  if (done && out) *out = *last;
  return done;
}

int RecorderSim::Accepted(Port port) const {
  std::lock_guard lock(mutex_);
  return accepted_[static_cast<int>(port)];
}

// Connection is only declared in the header, so the answers in recorder_media.cpp reach its script
// positions through this.
std::map<int, std::size_t>& RecorderSim::ConnectionScript(Connection& c) { return c.script_at; }

bool RecorderSim::WaitForAccepted(Port port, int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return accepted_[static_cast<int>(port)] >= count; });
}

// Returns once the drop is queued; the sockets close later on the serving thread.
void RecorderSim::DropConnections(Port port) {
  {
    std::lock_guard lock(mutex_);
    drops_.push_back(port);
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

// The picture is chosen on the serving thread, separately for each connection, from its own script
// position.
void RecorderSim::PushPicture(Port port, int camera) {
  {
    std::lock_guard lock(mutex_);
    pushes_.emplace_back(port, camera);
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

// No wake-up is needed, as Write and ReadFrom read the faults afresh each time.
void RecorderSim::SetFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
}

void RecorderSim::SendRaw(Port port, std::vector<BYTE> bytes) {
  {
    std::lock_guard lock(mutex_);
    outgoing_.push_back({port, std::move(bytes)});
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

// A second call for the same record replaces its address.
void RecorderSim::SetRegisteredAddress(const quorvel::RegisterRecord& record, std::string address) {
  std::lock_guard lock(mutex_);
  registered_[record] = std::move(address);
}

}  // namespace recorder_sim
