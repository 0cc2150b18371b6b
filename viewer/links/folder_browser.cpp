/*
 * Runs the shell's modal folder dialog for one choice. DoModal hands the dialog the address of
 * this object, and Callback receives it back as data to preselect the start folder and to follow
 * the selection.
 */
#include "viewer/links/folder_browser.h"

#include "platform/ui/dialog/common_dialogs.h"

CFolderBrowser::CFolderBrowser(const char* title, const char* root, const char* start, CWnd* owner)
    : m_strTitle(title ? title : ""), m_strRoot(root ? root : ""), m_strStart(start ? start : ""), m_pOwner(owner) {}

int CALLBACK CFolderBrowser::Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  // This is the pointer DoModal put into info.lParam. It stays valid because SHBrowseForFolder
  // does not return before the dialog is gone.
  const auto* self = reinterpret_cast<const CFolderBrowser*>(data);
  if (message == BFFM_INITIALIZED && !self->m_strStart.empty()) {
    ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(self->m_strStart.c_str()));
  } else if (message == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
      ::SendMessage(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

int CFolderBrowser::DoModal() {
  char displayName[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = m_pOwner ? m_pOwner->GetSafeHwnd() : HWND();
  info.pszDisplayName = displayName;
  info.lpszTitle = m_strTitle.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  info.lpfn = &CFolderBrowser::Callback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (!chosen) return 0;
  char path[MAX_PATH] = {};
  const BOOL got = SHGetPathFromIDList(chosen, path);
  // The item list belongs to the caller, so it is freed before either return; path is already
  // filled.
  CoTaskMemFree(chosen);
  if (!got) return 0;
  // Set on success alone: after a cancel GetPath still gives the earlier choice.
  m_strPath = path;
  return 1;
}
