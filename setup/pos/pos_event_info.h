// The event action record of a POS section entry (POSEVENTINFO, Pyrrin's
// layout) and its bridge to the event action dialog's EVENTACTION.
//
// A record and its blocks are allocated with new / new[] (Pyrrin's rule);
// whoever holds a record frees it with FreePosEventInfo. All functions
// take null where a record may be missing and then do nothing.
#pragma once

#include "outside/pyrrin/pyrrin.h"
#include "setup/core/settings/event_action.h"

namespace corvane::pos {

// A new record with no blocks and a zero leading value.
POSEVENTINFO* NewPosEventInfo();
// Makes `destination` equal to `source`: blocks the source has are copied
// (allocated where the destination had none), blocks it lacks are freed
// in the destination, and the leading value is copied. Nothing when
// either is null.
void CopyPosEventInfo(POSEVENTINFO* destination, const POSEVENTINFO* source);
// Frees every block and clears its pointer; the record stays.
void FreePosEventBlocks(POSEVENTINFO* info);
// Frees the blocks and the record.
void FreePosEventInfo(POSEVENTINFO* info);

// The record as the event action dialog edits it: the leading value is
// UseSchedule, the five blocks carry the alarm, relay, mail, phone and
// preset parts byte for byte (a missing block is a missing part); the FTP
// part stays null. The result is freed with FreeEventAction.
EVENTACTION* EventActionFromPos(const POSEVENTINFO& info);
// The reverse: each part becomes its block (the rest of the block zero), a
// missing part frees the block.
void StorePosEventInfo(POSEVENTINFO* info, const EVENTACTION& action);

}  // namespace corvane::pos
