// The encoder's output bitstreams and their sync points: a task is handed
// out for each picture and its compressed frame is copied to the caller
// when the oldest task's sync point completes.
//
// Statuses: 0 done, -2 null, -5 no free task, -8 not initialised, -9
// nothing pending, -12 aborted (the task is given up and free again). Ownership: the pool owns the task buffers;
// the session is borrowed. Threads: one thread at a time.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include <mfxvideo.h>

namespace tamrix {

struct EncTask {
  mfxBitstream bitstream{};
  std::unique_ptr<mfxU8[]> buffer;
  mfxSyncPoint syncPoint = nullptr;  // none when free
  std::list<mfxSyncPoint> dependencies;
};

class CEncTaskPool {
 public:
  virtual ~CEncTaskPool() { Close(); }

  virtual mfxStatus Init(mfxSession session, mfxU32 taskCount, mfxU32 bufferSize);
  virtual mfxStatus GetFreeTask(EncTask** task, mfxU8* output, mfxU32* outLength, mfxU32* outFrameType);
  virtual mfxStatus SynchronizeFirstTask(mfxU8* output, mfxU32* outLength, mfxU32* outFrameType);
  virtual void Close();
  virtual mfxU32 GetFreeTaskIndex() const;

 private:
  // To the next task with a sync point, circularly; stays after one round.
  void AdvanceOldest();

  mfxSession m_session = nullptr;
  std::vector<EncTask> m_tasks;
  mfxU32 m_oldest = 0;
};

}  // namespace tamrix
