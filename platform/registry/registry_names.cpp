/*
 * Turns C-string key paths and value names into checked strings in the caller's own case. Folding
 * is a separate step, which the store applies when it binds a name.
 */
#include "platform/registry/registry_names.h"

#include <cstring>

#include "platform/base/errors.h"

namespace dvr::registry {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

LONG SplitKeyPath(const char* path, std::vector<std::string>* components) {
  components->clear();
  if (!path) return ERROR_SUCCESS;
  std::string_view rest(path);
  if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  // A lone "\" is empty once its suffix is gone but is still refused; *path tells it from "".
  if (rest.empty()) return *path ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  while (true) {
    std::size_t cut = rest.find('\\');
    std::string_view part = rest.substr(0, cut);
    if (part.empty() || part.size() > kMaxKeyNameBytes) return ERROR_INVALID_PARAMETER;
    components->emplace_back(part);
    if (cut == std::string_view::npos) return ERROR_SUCCESS;
    rest.remove_prefix(cut + 1);
  }
}

LONG CheckValueName(const char* name, std::string* out) {
  if (!name) {
    out->clear();
    return ERROR_SUCCESS;
  }
  // Looking one byte past the limit is enough to spot an over-long name without scanning all of
  // it.
  std::size_t length = strnlen(name, kMaxValueNameBytes + 1);
  if (length > kMaxValueNameBytes) return ERROR_INVALID_PARAMETER;
  out->assign(name, length);
  return ERROR_SUCCESS;
}

}  // namespace dvr::registry
