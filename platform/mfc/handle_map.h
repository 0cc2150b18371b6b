// Internal: maps from drawing handles (HGDIOBJ, HDC, HIMAGELIST) to the
// wrapper objects that stand for them, the way CWnd maps windows.
//
// Permanent entries are the objects a caller made and attached: they are
// process-wide (a pen made on one thread may be selected on another) and
// owned by the caller. Temporary entries are made by FromHandle for a
// handle nobody attached; they belong to the calling thread and live until
// its next idle time (AfxDeleteTempMaps) or its end. `Forget` cuts a
// temporary object from its handle before it is destroyed, so freeing it
// never deletes the handle it only borrowed.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace dvr::mfc {

template <typename Handle, typename Object, void (*Forget)(Object&)>
class HandleMap {
 public:
  // Never freed, so that objects destroyed during static destruction can
  // still unbind themselves.
  static HandleMap& Instance() {
    static auto* map = new HandleMap;
    return *map;
  }

  // false when the handle is bound to another object already.
  bool Bind(Handle handle, Object* object) {
    std::lock_guard lock(lock_);
    auto [it, added] = permanent_.emplace(handle, object);
    return added || it->second == object;
  }
  void Unbind(Handle handle, Object* object) {
    std::lock_guard lock(lock_);
    auto it = permanent_.find(handle);
    if (it != permanent_.end() && it->second == object) permanent_.erase(it);
  }
  Object* Permanent(Handle handle) {
    std::lock_guard lock(lock_);
    auto it = permanent_.find(handle);
    return it == permanent_.end() ? nullptr : it->second;
  }

  // The wrappers' Attach: an empty wrapper takes a handle that no other
  // object holds; `member` is the wrapper's handle field.
  bool Attach(Handle& member, Handle handle, Object* object) {
    if (member || !handle) return false;
    if (!Bind(handle, object)) return false;
    member = handle;
    return true;
  }
  // The wrappers' Detach: the handle, no longer bound, and an empty wrapper.
  Handle Detach(Handle& member, Object* object) {
    Handle handle = member;
    if (handle) Unbind(handle, object);
    member = Handle();
    return handle;
  }

  // The wrappers' FromHandle: the attached object, else the calling
  // thread's temporary one (see Temporary); null for a null handle.
  template <typename Make>
  Object* Wrapper(Handle handle, Make&& make) {
    if (!handle) return nullptr;
    if (Object* object = Permanent(handle)) return object;
    return Temporary(handle, std::forward<Make>(make));
  }

  // The calling thread's temporary object for `handle`, made by `make`
  // (which returns a std::unique_ptr<Object> already holding the handle)
  // the first time.
  template <typename Make>
  static Object* Temporary(Handle handle, Make&& make) {
    auto& slot = Temps().map[handle];
    if (!slot) slot = make();
    return slot.get();
  }

  static size_t TemporaryCount() { return Temps().map.size(); }

  static void FreeTemporaries() {
    // Moved out first: a destructor that reaches FromHandle must not see
    // the map being torn down.
    auto doomed = std::move(Temps().map);
    Temps().map.clear();
    Release(doomed);
  }

 private:
  using Map = std::unordered_map<Handle, std::unique_ptr<Object>>;
  struct ThreadTemps {
    Map map;
    ~ThreadTemps() { Release(map); }
  };
  static ThreadTemps& Temps() {
    thread_local ThreadTemps temps;
    return temps;
  }
  static void Release(Map& map) {
    for (auto& [handle, object] : map)
      if (object) Forget(*object);
    map.clear();
  }

  std::mutex lock_;
  std::unordered_map<Handle, Object*> permanent_;
};

}  // namespace dvr::mfc
