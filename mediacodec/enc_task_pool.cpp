/*
 * Keeps a fixed set of output bitstreams, each with a sync point that shows whether it is in use.
 * A caller takes a free task and stores the sync point of its encode in it; the pool later waits
 * on that, copies the compressed bytes out and clears it, which frees the task. Asking for a task
 * when none is free first waits for a pending one. Init must succeed before tasks can be had.
 */
#include "mediacodec/enc_task_pool.h"

#include <cstring>
#include <new>

#include "mediacodec/mfx_report.h"

namespace tamrix {
namespace {

constexpr mfxU32 kSyncWaitMs = 250000;

void Release(EncTask& task) {
  task.bitstream.DataLength = 0;
  task.bitstream.DataOffset = 0;
  task.syncPoint = nullptr;
  task.dependencies.clear();
}

}  // namespace

mfxStatus CEncTaskPool::Init(mfxSession session, mfxU32 taskCount, mfxU32 bufferSize) {
  if (!session) return MFX_ERR_NULL_PTR;
  if (taskCount == 0) return Checked(MFX_ERR_NOT_FOUND, kTaskSource, 23);
  if (bufferSize == 0) return Checked(MFX_ERR_NOT_FOUND, kTaskSource, 24);
  // Comes after the argument checks, so a refused call keeps the old pool; resize alone would keep
  // old tasks with their sync points.
  Close();
  m_session = session;
  m_tasks.resize(taskCount);
  for (EncTask& task : m_tasks) {
    task.buffer.reset(new (std::nothrow) mfxU8[bufferSize]);
    if (!task.buffer) {
      Close();
      return Checked(MFX_ERR_NOT_INITIALIZED, kTaskSource, 39);
    }
    task.bitstream.Data = task.buffer.get();
    task.bitstream.MaxLength = bufferSize;
  }
  return MFX_ERR_NONE;
}

mfxU32 CEncTaskPool::GetFreeTaskIndex() const {
  for (mfxU32 i = 0; i < m_tasks.size(); ++i)
    if (!m_tasks[i].syncPoint) return i;
  return static_cast<mfxU32>(m_tasks.size());
}

mfxStatus CEncTaskPool::GetFreeTask(EncTask** task, mfxU8* output, mfxU32* outLength, mfxU32* outFrameType) {
  if (!task) return MFX_ERR_NULL_PTR;
  if (m_tasks.empty()) return MFX_ERR_NOT_INITIALIZED;
  mfxU32 index = GetFreeTaskIndex();
  if (index >= m_tasks.size()) {
    const mfxStatus status = SynchronizeFirstTask(output, outLength, outFrameType);
    if (status < MFX_ERR_NONE) return Checked(status, kTaskSource, 159);
    index = GetFreeTaskIndex();
    // A positive status, such as the warning for an expired wait, frees nothing, so the pool can
    // still be full here.
    if (index >= m_tasks.size()) return MFX_ERR_NOT_ENOUGH_BUFFER;
  }
  *task = &m_tasks[index];
  // Nothing marks the task as taken: until the caller stores a sync point in it, the next call
  // gives out the same one.
  return MFX_ERR_NONE;
}

mfxStatus CEncTaskPool::SynchronizeFirstTask(mfxU8* output, mfxU32* outLength, mfxU32* outFrameType) {
  if (m_tasks.empty() || !m_session) return MFX_ERR_NOT_INITIALIZED;
  EncTask& oldest = m_tasks[m_oldest];
  if (!oldest.syncPoint) return MFX_ERR_NOT_FOUND;
  if (!output || !outLength || !outFrameType) return MFX_ERR_NULL_PTR;
  const mfxStatus status = MFXVideoCORE_SyncOperation(m_session, oldest.syncPoint, kSyncWaitMs);
  if (status == MFX_ERR_NONE) {
    mfxBitstream& bs = oldest.bitstream;
    *outLength = bs.DataLength;
    *outFrameType = bs.FrameType;
    // `output` must have room for DataLength bytes. The copy has to come before Release, which
    // zeroes the length and offset.
    std::memcpy(output, bs.Data + bs.DataOffset, bs.DataLength);
    Release(oldest);
    AdvanceOldest();
    return MFX_ERR_NONE;
  }
  if (status == MFX_ERR_ABORTED) {
    while (!oldest.dependencies.empty() &&
           MFXVideoCORE_SyncOperation(m_session, oldest.dependencies.front(), 0) == MFX_ERR_NONE) {
      oldest.dependencies.pop_front();
    }
    // Aborted work never completes: a task kept waiting for it would be
    // waited for again by every later call, and the pool would never give
    // out a task again.
    Release(oldest);
    AdvanceOldest();
  }
  // A status other than done or aborted leaves the task pending, and a later call waits for it
  // again.
  return status;
}

void CEncTaskPool::AdvanceOldest() {
  for (mfxU32 step = 1; step <= m_tasks.size(); ++step) {
    const mfxU32 next = (m_oldest + step) % m_tasks.size();
    if (m_tasks[next].syncPoint) {
      m_oldest = next;
      return;
    }
  }
}

void CEncTaskPool::Close() {
  m_tasks.clear();
  m_oldest = 0;
  m_session = nullptr;
}

}  // namespace tamrix
