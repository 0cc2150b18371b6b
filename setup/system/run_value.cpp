#include "setup/system/run_value.h"

#include <cstring>

#include "platform/registry/registry.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"

namespace corvane::system {

std::string RunCommandText(const char* programPath, const char* arguments) {
  std::string path = programPath ? programPath : "";
  std::string text = path.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
  if (arguments && *arguments) {
    text += ' ';
    text += arguments;
  }
  return text;
}

std::string SiblingProgramPath(const char* programName) {
  char folder[256] = {};
  GetProgramFolderPath(folder);
  std::string path = folder;
  path += '\\';
  path += programName ? programName : "";
  return path;
}

BOOL SetRunValue(const char* name, const char* command, BOOL on) {
  HKEY root = theApp.m_nAllUser == 1 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, kRunKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) return FALSE;
  LSTATUS status;
  if (on) {
    const char* text = command ? command : "";
    status = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                           static_cast<DWORD>(std::strlen(text) + 1));
  } else {
    status = RegDeleteValue(key, name);
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace corvane::system
