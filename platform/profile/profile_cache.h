// The parsed INI files of this process, kept up to date.
//
// Entries are keyed by system root and full Windows path, so a call costs
// no file system access while the file is unchanged. Change notifications
// (inotify) of the folders of cached files drop an entry when its file is
// written, replaced by rename, created or deleted by anyone. They are
// handled by a background thread and, before a look-up, by the caller
// itself whenever this process has changed any file through the file layer
// since the last look (files_changed.h) — so a read that follows a write by
// this process, through any API, sees it — and at least every 2 ms for
// changes by other processes. Where notifications cannot be had (no
// inotify, a missing folder) the entry is checked with a stat per call.
// At most kMaxFiles files are kept, least recently used first out.
// Thread-safe; a document handed out is immutable and stays valid while
// held.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/profile/ini_document.h"

namespace dvr {

class ProfileCache {
 public:
  static constexpr size_t kMaxFiles = 64;

  static ProfileCache& Instance();

  // The document of a file (`full` from NormalizeWindowsPath), or null when
  // the file does not exist or cannot be read (last error set).
  std::shared_ptr<const IniDocument> Get(const std::string& full);

  // Records what this process has just written (when the file was cached
  // and watched before the write; else the next Get reads it).
  void Store(const std::string& full, const std::filesystem::path& host, std::shared_ptr<const IniDocument> doc);

  ProfileCache(const ProfileCache&) = delete;
  ProfileCache& operator=(const ProfileCache&) = delete;

 private:
  struct Impl;
  ProfileCache();
  Impl* impl_;
};

}  // namespace dvr
