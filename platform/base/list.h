// CStringList and CPtrList: doubly linked lists walked by POSITION, as in
// MFC:
//
//   POSITION pos = list.GetHeadPosition();
//   while (pos) {
//     POSITION here = pos;
//     CString& item = list.GetNext(pos);   // pos moves to the next element
//     if (Unwanted(item)) list.RemoveAt(here);  // safe: pos is already past it
//   }
//
// A POSITION names one element for as long as that element is in the list.
// Every POSITION ever handed out is distinct, so a stale POSITION (its
// element removed) or one from another list is recognised: GetAt and
// GetNext give a default element (and GetNext ends the walk by setting pos
// to NULL), RemoveAt does nothing, and, when DVR_DEBUG is set, a line on
// standard error names the misuse. RemoveHead on an empty list gives a
// default element likewise. MFC would only assert in these cases.
//
// Not thread-safe: guard a list shared between threads with a lock.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>

#include "platform/base/collection_misuse.h"
#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

namespace dvr {
struct ListPosition;
// A number never handed out before in this process (never 0).
std::uintptr_t NextListPositionId() noexcept;
}  // namespace dvr

using POSITION = dvr::ListPosition*;

namespace dvr {

template <typename TYPE, typename ARG_TYPE>
class PositionList : private MisuseAnswers<TYPE> {
  using MisuseAnswers<TYPE>::Default;
  using MisuseAnswers<TYPE>::Spare;

 public:
  PositionList() = default;
  PositionList(const PositionList&) = delete;
  PositionList& operator=(const PositionList&) = delete;
  PositionList(PositionList&&) noexcept = default;
  PositionList& operator=(PositionList&&) noexcept = default;

  INT_PTR GetCount() const noexcept { return static_cast<INT_PTR>(m_entries.size()); }
  bool IsEmpty() const noexcept { return m_entries.empty(); }

  POSITION AddHead(ARG_TYPE element) { return Insert(m_entries.begin(), element); }
  POSITION AddTail(ARG_TYPE element) { return Insert(m_entries.end(), element); }
  POSITION GetHeadPosition() const noexcept { return m_entries.empty() ? nullptr : ToPosition(m_entries.front().id); }

  // The element at pos; pos moves to the next element, or NULL after the last.
  TYPE& GetNext(POSITION& pos) {
    auto it = Lookup(pos, "CList::GetNext");
    if (it == m_entries.end()) {
      pos = nullptr;
      return Spare();
    }
    auto next = std::next(it);
    pos = next == m_entries.end() ? nullptr : ToPosition(next->id);
    return it->value;
  }
  const TYPE& GetNext(POSITION& pos) const {
    auto found = m_index.find(reinterpret_cast<std::uintptr_t>(pos));
    if (found == m_index.end()) {
      ReportMissing("CList::GetNext", pos);
      pos = nullptr;
      return Default();
    }
    auto next = std::next(found->second);
    pos = next == m_entries.end() ? nullptr : ToPosition(next->id);
    return found->second->value;
  }
  TYPE& GetAt(POSITION pos) {
    auto it = Lookup(pos, "CList::GetAt");
    return it == m_entries.end() ? Spare() : it->value;
  }
  const TYPE& GetAt(POSITION pos) const {
    auto found = m_index.find(reinterpret_cast<std::uintptr_t>(pos));
    if (found != m_index.end()) return found->second->value;
    ReportMissing("CList::GetAt", pos);
    return Default();
  }
  void RemoveAt(POSITION pos) {
    auto it = Lookup(pos, "CList::RemoveAt");
    if (it == m_entries.end()) return;
    m_index.erase(it->id);
    m_entries.erase(it);
  }
  TYPE RemoveHead() {
    if (m_entries.empty()) {
      ReportCollectionMisuse("CList::RemoveHead", 0, 0);
      return TYPE{};
    }
    TYPE head = std::move(m_entries.front().value);
    m_index.erase(m_entries.front().id);
    m_entries.pop_front();
    return head;
  }
  void RemoveAll() noexcept {
    m_entries.clear();
    m_index.clear();
  }

  // The first element equal to `value` after startAfter (from the head when
  // NULL), or NULL.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    auto it = m_entries.begin();
    if (startAfter) {
      auto found = m_index.find(reinterpret_cast<std::uintptr_t>(startAfter));
      if (found == m_index.end()) return nullptr;
      it = std::next(typename std::list<Entry>::const_iterator(found->second));
    }
    for (; it != m_entries.end(); ++it) {
      if (it->value == value) return ToPosition(it->id);
    }
    return nullptr;
  }

 private:
  struct Entry {
    std::uintptr_t id;
    TYPE value;
  };
  using Iterator = typename std::list<Entry>::iterator;

  static POSITION ToPosition(std::uintptr_t id) noexcept { return reinterpret_cast<POSITION>(id); }

  POSITION Insert(Iterator where, ARG_TYPE element) {
    std::uintptr_t id = NextListPositionId();
    auto it = m_entries.insert(where, Entry{id, TYPE(element)});
    m_index.emplace(id, it);
    return ToPosition(id);
  }
  Iterator Lookup(POSITION pos, const char* what) {
    auto found = m_index.find(reinterpret_cast<std::uintptr_t>(pos));
    if (found != m_index.end()) return found->second;
    ReportMissing(what, pos);
    return m_entries.end();
  }
  void ReportMissing(const char* what, POSITION pos) const {
    ReportCollectionMisuse(what, static_cast<INT_PTR>(reinterpret_cast<std::uintptr_t>(pos)), GetCount());
  }

  std::list<Entry> m_entries;
  std::unordered_map<std::uintptr_t, Iterator> m_index;
};

}  // namespace dvr

class CStringList : public dvr::PositionList<CString, const CString&> {};
class CPtrList : public dvr::PositionList<void*, void*> {};
