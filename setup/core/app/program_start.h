// Starting the sibling programs that live in Corvane's own folder: the
// recorder's main program, the authority tool, the backup program, the log
// and backup viewers.
//
// Threads: the GUI thread (they change the current directory and may show
// a message box).
#pragma once

#include "platform/base/wintypes.h"

// Makes Corvane's folder the current directory and opens the file `fileName`
// there with the shell verb "open", shown normally. The outcome is not
// reported: a missing program simply does not start.
void RunProgramFromAppFolder(const char* fileName);

// Starts `path` with the argument text `args` (path, one blank, the text) at
// normal priority, shown without activation; the handles of the new process
// are closed at once. 0 when it started, else the platform's error code
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...).
DWORD StartProgramWithArgs(const char* path, const char* args);

// TRUE when the error of StartProgramWithArgs means the program file or
// its folder is missing.
BOOL IsProgramMissing(DWORD error);

// Tests for the recorder's single-instance marker: a mutex of that name,
// created owned. TRUE when it already existed (the recorder runs). The
// probe is released and closed either way, so that the marker is free for
// the recorder that is started next.
BOOL ProbeProgramMarker(const char* markerName);
