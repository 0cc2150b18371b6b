/*
 * Presents shared objects of the program folder as Windows modules, using the dlopen handle itself
 * as the HMODULE. A table shared by the whole process maps each handle to its Windows path and
 * load count, and the other calls check handles against it before using them. LoadLibrary adds to
 * the count and FreeLibrary takes from it, each with one matching dlopen or dlclose. Failures are
 * reported through the last error.
 */
#include "platform/kernel/module.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"
#include "platform/kernel/program_folder.h"

namespace dvr {
namespace {

// The path is the one made at the first load; later loads under another spelling only raise the
// count.
struct Module {
  std::string windowsPath;
  int references = 0;
};

struct Modules {
  std::mutex mutex;
  std::map<void*, Module> loaded;
  void* program = nullptr;
};

Modules& TheModules() {
  // Built at first use and never destroyed, so that modules can still be used while static objects
  // are torn down at exit.
  static Modules* modules = [] {
    auto* m = new Modules;
    m->program = dlopen(nullptr, RTLD_NOW);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    // The program is entered like a library, so lookups by handle need no special case for it.
    m->loaded[m->program] = Module{WindowsProgramPath(exe, true), 1};
    return m;
  }();
  return *modules;
}

HMODULE AsModule(void* handle) { return static_cast<HMODULE>(handle); }

template <typename T>
T Fail(DWORD error, T value) {
  SetLastError(error);
  return value;
}

std::string WithoutDll(const std::string& name) {
  return EndsWithNoCase(name, ".dll") ? name.substr(0, name.size() - 4) : name;
}

}  // namespace
}  // namespace dvr

HMODULE LoadLibrary(LPCSTR fileName) {
  using namespace dvr;
  if (!fileName || !*fileName) return Fail(ERROR_MOD_NOT_FOUND, HMODULE{});
  auto file = ProgramFolderFileName(fileName);
  if (!file) return Fail(ERROR_MOD_NOT_FOUND, HMODULE{});
  std::string bare = WithoutDll(*file);
  auto path = FindInProgramFolder({bare + ".so", "lib" + bare + ".so", *file});
  if (!path) return Fail(ERROR_MOD_NOT_FOUND, HMODULE{});
  // RTLD_NOW makes an unresolved symbol fail the load here instead of at a later call. RTLD_LOCAL
  // keeps the library's symbols from satisfying those of libraries loaded afterwards.
  void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Fail(ERROR_BAD_EXE_FORMAT, HMODULE{});
  Modules& modules = TheModules();
  std::lock_guard lock(modules.mutex);
  // dlopen returns the same handle for a library already loaded, so a second load finds the
  // existing entry; a new one starts at 0 references.
  Module& module = modules.loaded[handle];
  if (module.references++ == 0) {
    module.windowsPath = WindowsProgramPath(EndsWithNoCase(*file, ".dll") ? *file : bare + ".dll", false);
  }
  return AsModule(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  using namespace dvr;
  Modules& modules = TheModules();
  std::lock_guard lock(modules.mutex);
  if (!modules.loaded.count(module)) return Fail(ERROR_MOD_NOT_FOUND, FARPROC{});
  if (!procName) return Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
  if (IS_INTRESOURCE(procName)) {
    auto ordinal = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(procName));
    auto* table = static_cast<const DvrOrdinalExport*>(dlsym(module, "dvr_ordinal_table"));
    // The walk ends at the entry with a null function. A library without the table gives a null
    // pointer and skips the loop.
    for (; ordinal && table && table->function; ++table) {
      if (table->ordinal == ordinal) return table->function;
    }
    return Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
  }
  void* symbol = dlsym(module, procName);
  if (!symbol) return Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  using namespace dvr;
  Modules& modules = TheModules();
  std::unique_lock lock(modules.mutex);
  auto it = modules.loaded.find(module);
  if (it == modules.loaded.end()) return Fail(ERROR_MOD_NOT_FOUND, FALSE);
  if (module == modules.program) return TRUE;  // the program is never unloaded
  // The entry goes with the last reference, so one more FreeLibrary finds no handle and fails
  // instead of calling dlclose again.
  if (--it->second.references == 0) modules.loaded.erase(it);
  // dlclose may run the library's destructors. They could call back into these functions, which
  // would deadlock if the mutex were still held.
  lock.unlock();
  dlclose(module);
  return TRUE;
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  using namespace dvr;
  Modules& modules = TheModules();
  std::lock_guard lock(modules.mutex);
  if (!moduleName) return AsModule(modules.program);
  auto file = ProgramFolderFileName(moduleName);
  // A name that gives no file name leaves this empty, which matches no module below.
  std::string wanted = file ? WithoutDll(*file) : std::string();
  for (auto& [handle, module] : modules.loaded) {
    std::string name = module.windowsPath.substr(module.windowsPath.rfind('\\') + 1);
    if (handle != modules.program && !wanted.empty() && strcasecmp(WithoutDll(name).c_str(), wanted.c_str()) == 0) {
      return AsModule(handle);
    }
  }
  return Fail(ERROR_MOD_NOT_FOUND, HMODULE{});
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  using namespace dvr;
  std::string path;
  {
    Modules& modules = TheModules();
    std::lock_guard lock(modules.mutex);
    auto it = modules.loaded.find(module ? static_cast<void*>(module) : modules.program);
    if (it == modules.loaded.end()) return Fail(ERROR_MOD_NOT_FOUND, DWORD{0});
    // Copied under the lock, since a FreeLibrary on another thread may erase the entry.
    path = it->second.windowsPath;
  }
  if (!fileName || size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, DWORD{0});
  // A path of exactly `size` characters is cut too, as the zero needs a place. A full copy
  // therefore returns less than `size`, and a result equal to `size` means a cut one.
  if (path.size() + 1 > size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    return Fail(ERROR_INSUFFICIENT_BUFFER, size);
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
