// The one place the MFC-style collections report a misused index or
// POSITION: a line on standard error when DVR_DEBUG is set, nothing
// otherwise. The collection itself then goes on with its defined answer.
#pragma once

#include "platform/base/wintypes.h"

namespace dvr {

void ReportCollectionMisuse(const char* what, INT_PTR index, INT_PTR size);

// The elements a collection hands out for a misused index or POSITION,
// never one of its own: a shared default-constructed one to read, and a
// spare, emptied on each use, to write into and lose.
template <typename TYPE>
class MisuseAnswers {
 protected:
  static const TYPE& Default() {
    static const TYPE empty{};
    return empty;
  }
  TYPE& Spare() {
    m_spare = TYPE{};
    return m_spare;
  }

 private:
  TYPE m_spare{};
};

}  // namespace dvr
