/*
 * Builds a Skin from its INI file and answers lookups on it. Load reads the data, then the
 * pictures, and hands the object out only when both worked. The lookups search the maps by (set,
 * id), module, kind or text number and answer a neutral value for what is not there. Pointers they
 * return lead into the object's own storage, so they end with the skin.
 */
#include "outside/vizedod/vizedod.h"

#include <algorithm>
#include <cstring>

#include "outside/vizedod/skin_loader.h"
#include "platform/base/errors.h"

namespace vizedod {
namespace {

// Copies at most size - 1 characters and always terminates what it copied: "two words = fine" into
// 4 bytes becomes "two" and returns 3. The terminator is not counted. A null buffer or a size
// below 1 gives 0 and writes nothing.
int CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

}  // namespace

std::unique_ptr<Skin> Skin::Load(const char* iniPath, const char* picturePath, std::string* error) {
  std::string why;
  if (!iniPath || !*iniPath) {
    why = "no skin file named";
  } else if (auto data = ReadSkinFile(iniPath, &why)) {
    std::unique_ptr<Skin> skin(new Skin(std::move(*data)));
    // On failure the unique_ptr destroys the half-built skin, and its destructor deletes the
    // bitmaps already stored in it.
    if (skin->LoadPictures(picturePath, &why)) return skin;
    // Only picture errors get the path put in front here; a message from ReadSkinFile is passed on
    // as it came.
    why = std::string(iniPath) + ": " + why;
  }
  if (error) *error = why;
  // The error code is chosen by the wording of the message. Changing the text "no such skin file"
  // in only one place would turn a missing file into ERROR_INVALID_DATA.
  SetLastError(why.find("no such skin file") != std::string::npos || why == "no skin file named"
                   ? ERROR_FILE_NOT_FOUND
                   : ERROR_INVALID_DATA);
  return nullptr;
}

// The skin owns these GDI handles, so callers of KindPicture and PagePicture must not delete what
// they receive.
Skin::~Skin() {
  for (auto& [kind, strip] : kinds_) DeleteObject(strip.bitmap);
  if (page_) DeleteObject(page_);
  for (auto& [element, font] : fonts_) DeleteObject(font);
}

const Element* Skin::Find(int id, int set) const {
  const auto it = data_.elements.find({set, id});
  return it == data_.elements.end() ? nullptr : &it->second;
}

int Skin::ButtonModule(int buttonId, int set) const {
  if (buttonId == -1) return data_.startModule;
  const Element* element = Find(buttonId, set);
  return element ? element->module : 0;
}

bool Skin::ModuleIsProgram(int module) const {
  const auto it = data_.modules.find(module);
  return it != data_.modules.end() && it->second.program;
}

int Skin::ModulePageType(int module) const {
  const auto it = data_.modules.find(module);
  return it == data_.modules.end() ? 0 : it->second.pageType;
}

int Skin::ModuleCommand(int module, char* buffer, int size) const {
  const auto it = data_.modules.find(module);
  // An unknown module is copied as an empty string, so the buffer is still terminated and the
  // result is 0.
  return CopyOut(it == data_.modules.end() ? std::string() : it->second.command, buffer, size);
}

bool Skin::GetRect(int id, int set, RECT* out) const {
  const Element* element = Find(id, set);
  if (out) *out = element ? element->rect : RECT{};
  return element != nullptr;
}

bool Skin::HasFont(int id, int set) const {
  const Element* element = Find(id, set);
  return element && element->font;
}

// Unlike GetRect and GetColors, this leaves the output untouched when it answers false.
bool Skin::GetFont(int id, int set, LOGFONT* out) const {
  const Element* element = Find(id, set);
  if (!element || !element->font) return false;
  if (out) *out = *element->font;
  return true;
}

bool Skin::GetColors(int id, int set, COLORREF* text, COLORREF* back) const {
  const Element* element = Find(id, set);
  const bool given = element && element->hasColors;
  if (text) *text = given ? element->textColor : 0x000000;
  if (back) *back = given ? element->backColor : 0xFFFFFF;
  return given;
}

int Skin::ValueCount(int id, int set) const {
  const Element* element = Find(id, set);
  return element ? static_cast<int>(element->values.size()) : 0;
}

// Index counts from 0. A missing value and a stored 0 look the same here; ValueCount tells them
// apart.
int Skin::Value(int id, int index, int set) const {
  const Element* element = Find(id, set);
  if (!element || index < 0 || index >= static_cast<int>(element->values.size())) return 0;
  return element->values[index];
}

HBITMAP Skin::KindPicture(int kind) const {
  const auto it = kinds_.find(kind);
  return it == kinds_.end() ? nullptr : it->second.bitmap;
}

// States count from 1 while the vector counts from 0: with four states, state 4 is states[3], and
// states 0 and 5 give null.
const RECT* Skin::KindStateRect(int kind, int state) const {
  const auto it = kinds_.find(kind);
  if (it == kinds_.end() || state < 1 || state > static_cast<int>(it->second.states.size())) return nullptr;
  return &it->second.states[state - 1];
}

HBITMAP Skin::PagePicture() const { return page_; }

// A rectangle given in the INI wins over the one in procedural_, whose pair holds the normal image
// first and the pressed one second. Without a page picture there is nothing to point into, so even
// a given rectangle is withheld.
const RECT* Skin::ImageRect(int id, bool normal, int set) const {
  const Element* element = Find(id, set);
  if (!element || !page_) return nullptr;
  const std::optional<RECT>& given = normal ? element->normalImage : element->pressedImage;
  if (given) return &*given;
  const auto it = procedural_.find({set, id});
  if (it == procedural_.end()) return nullptr;
  return normal ? &it->second.first : &it->second.second;
}

const char* Skin::Text(int id) const {
  const auto it = data_.texts.find(id);
  return it == data_.texts.end() ? "" : it->second.c_str();
}

int Skin::CopyText(int id, char* buffer, int size) const {
  const auto it = data_.texts.find(id);
  if (it == data_.texts.end()) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyOut(it->second, buffer, size);
}

}  // namespace vizedod
