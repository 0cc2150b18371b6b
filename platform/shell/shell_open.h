// ShellExecute: opening a program, a document or an address.
//
// The verb must be NULL, "" or "open". A program (what CreateProcess
// finds: "Name.exe" in the program folder or a Windows path to one) is
// started with lpParameters, as ShellExecuteEx (platform/kernel) starts it.
// A document (a Windows path to an existing file that is no program) or an
// address ("scheme://…", "mailto:…", "www.…") is handed to the desktop's
// opener, `xdg-open`, as its one argument: the host path of the document,
// or the address as given ("www." gets "http://" before it). The opener is
// started with fork/exec and never through a shell, so no character of the
// text is interpreted; it runs on its own (nobody waits for it).
//
// Answers a value above 32 on success; on failure the old-style code
// (SE_ERR_FNF for a missing file, SE_ERR_PNF for a bad folder,
// SE_ERR_NOASSOC for another verb or when no opener is installed,
// SE_ERR_ACCESSDENIED, 0 when out of resources) with the matching
// GetLastError code (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_NO_ASSOCIATION, …). Thread-safe.
#pragma once

#include <string>

#include "platform/kernel/shell_execute.h"
#include "platform/ui/ui.h"

HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);
#define ShellExecuteA ShellExecute

namespace dvr::shell {

// The program that opens documents and addresses: a name searched on PATH
// or a host path. Tests set a program of their own so that no browser
// starts; an empty text restores `xdg-open`. Answers the previous one.
std::string SetOpener(const std::string& program);

// Hands an address (or any text that names something for the desktop to
// open) to the opener as its one argument, never as a program to start:
// "www." gets "http://" before it, as in ShellExecute. Answers as
// ShellExecute does.
HINSTANCE OpenAddress(const std::string& address);

}  // namespace dvr::shell
