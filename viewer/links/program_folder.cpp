/*
 * Cuts the running module's path at its last backslash (C:\app\v.exe gives C:\app) and builds the
 * settings path on the result.
 */
#include "viewer/links/program_folder.h"

#include "platform/base/wintypes.h"
#include "platform/kernel/module.h"

std::string LyskorProgramFolder() {
  char module[MAX_PATH] = {};
  GetModuleFileName(nullptr, module, MAX_PATH);
  std::string folder = module;
  const std::size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

std::string LyskorSettingsFile() { return LyskorProgramFolder() + "\\skin\\DezAded.ini"; }
