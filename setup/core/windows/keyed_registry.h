// KeyedRegistry: makers registered by key from other files' static
// initialisers, and looked up by key; the page factory (by page type) and
// the popup registry (by popup name) are two of them.
//
// Register answers what was registered before under the key, so that a
// test can put it back; a null value removes the key. Find answers null for
// a key nobody registered.
//
// Threads: registration before main or on the GUI thread; lookups on the
// GUI thread.
#pragma once

#include <map>

template <class Key, class Value>
class KeyedRegistry {
 public:
  static Value Register(Key key, Value value) {
    auto& entries = Entries();
    auto it = entries.find(key);
    Value previous = it == entries.end() ? Value() : it->second;
    if (value) {
      entries[key] = value;
    } else if (it != entries.end()) {
      entries.erase(it);
    }
    return previous;
  }

  static Value Find(Key key) {
    auto& entries = Entries();
    auto it = entries.find(key);
    return it == entries.end() ? Value() : it->second;
  }

 private:
  // Built on first use, so registrations from other files' static
  // initialisers find it whatever the order.
  static std::map<Key, Value>& Entries() {
    static std::map<Key, Value> entries;
    return entries;
  }
};
