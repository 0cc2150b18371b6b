// CArray and the MFC arrays built on it (CStringArray, CPtrArray,
// CDWordArray, CUIntArray): a std::vector with MFC's members. ARG_TYPE is
// the type the adding members take, as in MFC (a CStringArray accepts
// const char* and CString alike).
//
// Misuse does not corrupt memory. MFC only asserts on a bad index; here the
// behaviour is defined in every build:
//   - GetAt, ElementAt and operator[] outside 0..GetUpperBound() give a
//     default-constructed element (writes through the reference go to a
//     spare slot and are lost);
//   - SetAt outside the array does nothing;
//   - RemoveAt removes only the part of the range that exists;
//   - InsertAt past the end first grows the array (as MFC does), a negative
//     index or count does nothing; SetSize with a negative size does nothing.
// Each such call writes one line to standard error when DVR_DEBUG is set, so
// a developer sees the fault without the program stopping.
//
// Not thread-safe: guard an array shared between threads with a lock.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/base/collection_misuse.h"
#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : private dvr::MisuseAnswers<TYPE> {
  using dvr::MisuseAnswers<TYPE>::Default;
  using dvr::MisuseAnswers<TYPE>::Spare;

 public:
  INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const noexcept { return GetSize(); }
  INT_PTR GetUpperBound() const noexcept { return GetSize() - 1; }
  bool IsEmpty() const noexcept { return m_items.empty(); }

  // New elements are default-constructed (zero for numbers and pointers).
  // nGrowBy is accepted for MFC's signature; the vector decides its growth.
  void SetSize(INT_PTR newSize, INT_PTR /*nGrowBy*/ = -1) {
    if (newSize < 0) return dvr::ReportCollectionMisuse("CArray::SetSize", newSize, GetSize());
    m_items.resize(static_cast<std::size_t>(newSize));
  }
  void RemoveAll() noexcept { m_items.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return Valid(index, "CArray::GetAt") ? At(index) : Default(); }
  TYPE& GetAt(INT_PTR index) { return ElementAt(index); }
  TYPE& ElementAt(INT_PTR index) { return Valid(index, "CArray::ElementAt") ? At(index) : Spare(); }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  void SetAt(INT_PTR index, ARG_TYPE element) {
    if (Valid(index, "CArray::SetAt")) At(index) = TYPE(element);
  }

  // Returns the index of the new element.
  INT_PTR Add(ARG_TYPE element) {
    m_items.push_back(TYPE(element));
    return GetUpperBound();
  }
  // Appends a copy of `other` (which may be this array); returns the index
  // of its first element here.
  INT_PTR Append(const CArray& other) {
    INT_PTR first = GetSize();
    std::vector<TYPE> copy(other.m_items);
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
  }
  void Copy(const CArray& other) {
    if (this != &other) m_items = other.m_items;
  }

  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count < 0) return dvr::ReportCollectionMisuse("CArray::InsertAt", index, GetSize());
    TYPE value(element);  // element may live in this array
    if (index > GetSize()) m_items.resize(static_cast<std::size_t>(index));
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), value);
  }
  void InsertAt(INT_PTR start, const CArray* other) {
    if (!other) return;
    if (start < 0) return dvr::ReportCollectionMisuse("CArray::InsertAt", start, GetSize());
    std::vector<TYPE> copy(other->m_items);
    if (start > GetSize()) m_items.resize(static_cast<std::size_t>(start));
    m_items.insert(m_items.begin() + start, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (count == 0) return;
    if (index < 0 || count < 0 || index >= GetSize()) {
      return dvr::ReportCollectionMisuse("CArray::RemoveAt", index, GetSize());
    }
    if (count > GetSize() - index) {
      dvr::ReportCollectionMisuse("CArray::RemoveAt", index + count - 1, GetSize());
      count = GetSize() - index;
    }
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }

 private:
  bool Valid(INT_PTR index, const char* what) const {
    if (index >= 0 && index < GetSize()) return true;
    dvr::ReportCollectionMisuse(what, index, GetSize());
    return false;
  }
  TYPE& At(INT_PTR index) { return m_items[static_cast<std::size_t>(index)]; }
  const TYPE& At(INT_PTR index) const { return m_items[static_cast<std::size_t>(index)]; }

  std::vector<TYPE> m_items;
};

// Distinct classes rather than aliases, so that headers can declare
// "class CStringArray;" as MFC code does.
class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
