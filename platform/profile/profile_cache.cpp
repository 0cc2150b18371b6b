#include "platform/profile/profile_cache.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/files/atomic_file.h"
#include "platform/files/files_changed.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"

namespace dvr {
namespace {

// What a stat says about a file; used only where no notification comes.
struct Signature {
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  timespec changed{};
  bool operator==(const Signature& o) const {
    return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

Signature SignatureOf(const std::filesystem::path& host) {
  Signature s;
  struct stat st;
  if (::stat(host.c_str(), &st) == 0) s = {st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return s;
}

// How stale a cached file may be when only another process changed it: at
// most this long after the kernel queued the change, a read handles the
// queued notifications itself, should the watcher thread lag behind.
constexpr int64_t kOutsideCheckNanoseconds = 2'000'000;

int64_t MonotonicNanoseconds() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

constexpr uint32_t kWatchMask = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                                IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

struct ProfileCache::Impl {
  struct Entry {
    std::string key;
    std::filesystem::path host;
    std::string fileName;  // host file name, matched against events
    int watch = -1;        // -1: checked by signature instead
    Signature signature;
    std::shared_ptr<const IniDocument> doc;
    DWORD error = ERROR_SUCCESS;  // why doc is null
  };
  using Iterator = std::list<Entry>::iterator;

  std::mutex mutex;
  std::list<Entry> lru;  // most recent first
  std::unordered_map<std::string, Iterator> byKey;
  std::unordered_map<int, int> watchUsers;
  int notify = -1;
  uint64_t filesChangedSeen = 0;
  int64_t lastDrain = 0;

  Impl() {
    notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify >= 0) std::thread([this] {
      dvr::PrepareThreadForFaults();
      WatchLoop();
    }).detach();
  }

  static std::string KeyOf(const std::string& full) {
    std::string key = SystemRootText();
    key += '|';
    for (char c : full) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return key;
  }

  // Callers read many keys of one file in a row: the last key of each
  // thread is kept, so such runs build no key.
  static const std::string& CachedKeyOf(const std::string& full) {
    thread_local std::string lastFull, lastRoot, lastKey;
    const char* root = std::getenv("DVR_ROOT");
    if (!root || full != lastFull || lastRoot != root) {
      lastKey = KeyOf(full);
      lastFull = full;
      lastRoot = root ? root : "";
    }
    return lastKey;
  }

  void Drop(Iterator it) {
    if (it->watch >= 0 && --watchUsers[it->watch] == 0) {
      watchUsers.erase(it->watch);
      ::inotify_rm_watch(notify, it->watch);
    }
    byKey.erase(it->key);
    lru.erase(it);
  }

  int Watch(const std::filesystem::path& folder) {
    if (notify < 0) return -1;
    const int wd = ::inotify_add_watch(notify, folder.c_str(), kWatchMask);
    if (wd >= 0) ++watchUsers[wd];
    return wd;
  }

  Iterator Insert(Entry entry) {
    if (auto old = byKey.find(entry.key); old != byKey.end()) Drop(old->second);
    while (lru.size() >= kMaxFiles) Drop(std::prev(lru.end()));
    lru.push_front(std::move(entry));
    byKey[lru.front().key] = lru.begin();
    return lru.begin();
  }

  // Reads the file with the watch already in place, so that any change
  // after the read is reported; the watcher waits for the mutex we hold.
  Iterator Load(const std::string& key, const std::string& full) {
    Entry entry;
    entry.key = key;
    entry.host = HostPathOfNormalized(full);
    entry.fileName = entry.host.filename().native();
    entry.watch = Watch(entry.host.parent_path());
    if (entry.watch < 0) entry.signature = SignatureOf(entry.host);
    std::string text;
    if (ReadWholeFile(entry.host, &text)) entry.doc = std::make_shared<IniDocument>(text);
    else entry.error = GetLastError();
    return Insert(std::move(entry));
  }

  // Notifications are read only under the mutex, by the watcher thread or
  // by a reader (DrainIfStale), so none is taken from the queue without
  // being handled before the next look-up.
  void WatchLoop() {
    pollfd ready{notify, POLLIN, 0};
    for (;;) {
      const int n = ::poll(&ready, 1, -1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || (ready.revents & (POLLERR | POLLNVAL))) return;
      std::lock_guard lock(mutex);
      Drain();
    }
  }

  void Drain() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(notify, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        Handle(*event);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  // Called under the mutex before a look-up. When this process has changed
  // a file since the last look (write, rename, copy, delete through the file
  // layer), the kernel has already queued the notification: handling the
  // queue now makes the answer exact. Changes by other processes are caught
  // by the watcher thread, and here at least every kOutsideCheckNanoseconds.
  void DrainIfStale() {
    if (notify < 0) return;
    const uint64_t changed = FilesChangedCount();
    const int64_t now = MonotonicNanoseconds();
    if (changed == filesChangedSeen && now - lastDrain < kOutsideCheckNanoseconds) return;
    filesChangedSeen = changed;
    lastDrain = now;
    Drain();
  }

  void Handle(const inotify_event& event) {
    const bool wholeFolder = event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF);
    if (event.mask & IN_IGNORED) watchUsers.erase(event.wd);
    for (auto it = lru.begin(); it != lru.end();) {
      auto next = std::next(it);
      const bool ours = (event.mask & IN_Q_OVERFLOW) || it->watch == event.wd;
      // Any spelling of the name counts: a new "TOBRIN.DAT" may now be the
      // file that "tobrin.dat" resolves to.
      if (ours && (wholeFolder || (event.len && EqualsNoCase(it->fileName, event.name)))) {
        if (event.mask & IN_IGNORED) it->watch = -1;
        Drop(it);
      }
      it = next;
    }
  }
};

ProfileCache::ProfileCache() : impl_(new Impl) {}

ProfileCache& ProfileCache::Instance() {
  static ProfileCache* cache = new ProfileCache;  // its thread runs to the end of the process
  return *cache;
}

std::shared_ptr<const IniDocument> ProfileCache::Get(const std::string& full) {
  const std::string& key = Impl::CachedKeyOf(full);
  std::lock_guard lock(impl_->mutex);
  impl_->DrainIfStale();
  auto found = impl_->byKey.find(key);
  Impl::Iterator it;
  if (found == impl_->byKey.end()) {
    it = impl_->Load(key, full);
  } else {
    it = found->second;
    if (it->watch < 0 && !(SignatureOf(it->host) == it->signature)) it = impl_->Load(key, full);
    else impl_->lru.splice(impl_->lru.begin(), impl_->lru, it);
  }
  if (!it->doc) SetLastError(it->error);
  return it->doc;
}

void ProfileCache::Store(const std::string& full, const std::filesystem::path& host,
                         std::shared_ptr<const IniDocument> doc) {
  const std::string key = Impl::KeyOf(full);
  std::lock_guard lock(impl_->mutex);
  // Only an entry that was watched before the write may take the new text:
  // a watch set up now could miss a change made since the rename.
  auto found = impl_->byKey.find(key);
  if (found == impl_->byKey.end()) return;
  Impl::Entry& entry = *found->second;
  if (entry.watch < 0 || entry.host != host) {
    impl_->Drop(found->second);
    return;
  }
  entry.doc = std::move(doc);
  entry.error = ERROR_SUCCESS;
  impl_->lru.splice(impl_->lru.begin(), impl_->lru, found->second);
}

}  // namespace dvr
