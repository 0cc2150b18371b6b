// The pictures of a skin: files named by the INI, or the engine's own.
#include <algorithm>

#include "outside/vizedod/vizedod.h"
#include "platform/files/file_api.h"

namespace vizedod {
namespace {

// A drive form such as C: or a leading slash of either sort; LoadPictures puts the skin's folder
// before anything else.
bool IsAbsolute(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

HBITMAP LoadPicture(const std::string& path) {
  if (EndsWithPng(path)) return dvr::LoadPngBitmap(path.c_str());
  return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// right and bottom are exclusive, so 0,0,64,32 fits a 64 by 32 picture exactly. Testing these four
// edges is enough because ParseRect refuses rectangles with crossed edges.
bool Inside(const RECT& r, SIZE size) {
  return r.left >= 0 && r.top >= 0 && r.right <= size.cx && r.bottom <= size.cy;
}

std::string SectionName(const ElementKey& key) {
  return "[Set" + std::to_string(key.first) + "." + std::to_string(key.second) + "]";
}

}  // namespace

// Loads the kinds' pictures first, then the page picture, then checks that every image rectangle
// lies inside it, and stops at the first fault. error is written without a test, so it must not be
// null.
bool Skin::LoadPictures(const char* picturePath, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  auto resolve = [&](const std::string& file) { return IsAbsolute(file) ? file : data_.folder + file; };

  for (const auto& [kind, kindDef] : data_.kinds) {
    if (kindDef.pictureFile.empty()) {
      auto strip = DrawKindStrip(kind);
      if (!strip) return fail("[Kind." + std::to_string(kind) + "]: the engine has no drawing of its own for this kind; name a Picture");
      kinds_[kind] = std::move(*strip);
      continue;
    }
    const std::string path = resolve(kindDef.pictureFile);
    HBITMAP bitmap = LoadPicture(path);
    if (!bitmap) return fail("[Kind." + std::to_string(kind) + "] Picture: cannot read " + path);
    kinds_[kind] = Strip{bitmap, kindDef.states};
    for (const RECT& r : kindDef.states) {
      if (!Inside(r, SizeOf(bitmap))) return fail("[Kind." + std::to_string(kind) + "]: a state lies outside " + path);
    }
  }

  std::string pagePath;
  // A picturePath that names no file falls back to the INI's Picture. With neither, page_ stays
  // null and the engine draws the page at the end.
  if (picturePath && *picturePath && GetFileAttributes(picturePath) != INVALID_FILE_ATTRIBUTES) {
    pagePath = picturePath;
  } else if (!data_.pictureFile.empty()) {
    pagePath = resolve(data_.pictureFile);
  }
  if (!pagePath.empty()) {
    page_ = LoadPicture(pagePath);
    if (!page_) return fail("[Skin] Picture: cannot read " + pagePath);
  }
  for (const auto& [key, element] : data_.elements) {
    for (const auto& image : {element.normalImage, element.pressedImage}) {
      if (!image) continue;
      if (!page_) return fail(SectionName(key) + " Normal/Pressed: the skin names no Picture");
      if (!Inside(*image, SizeOf(page_))) return fail(SectionName(key) + " Normal/Pressed: outside " + pagePath);
    }
  }
  // Reached without a page only when no element has an image of its own, since the loop above
  // refuses those.
  if (!page_) BuildPagePicture();
  return true;
}

// Every button element without images of its own gets its normal and
// pressed face side by side in one row of the engine's page picture.
void Skin::BuildPagePicture() {
  int width = 0, height = 0;
  std::vector<ElementKey> buttons;
  for (const ElementKey& key : data_.order) {
    const Element& element = data_.elements.at(key);
    if (element.look != Look::kButton) continue;
    const int w = element.rect.right - element.rect.left, h = element.rect.bottom - element.rect.top;
    // ParseRect lets edges coincide, so a button may have no area; it gets no row.
    if (w <= 0 || h <= 0) continue;
    buttons.push_back(key);
    // A row holds two faces, so the picture is as wide as the widest pair: buttons of 80 by 20 and
    // 50 by 30 give 160 by 50, the second row starting at y = 20.
    width = std::max(width, 2 * w);
    height += h;
  }
  if (buttons.empty()) return;
  HDC dc = CreateCompatibleDC(nullptr);
  page_ = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(dc, page_);
  int y = 0;
  for (const ElementKey& key : buttons) {
    const Element& element = data_.elements.at(key);
    const int w = element.rect.right - element.rect.left, h = element.rect.bottom - element.rect.top;
    const RECT normal{0, y, w, y + h}, pressed{w, y, 2 * w, y + h};
    DrawLook(dc, element, normal, false, FontFor(element));
    DrawLook(dc, element, pressed, true, FontFor(element));
    procedural_[key] = {normal, pressed};
    y += h;
  }
  // A bitmap can sit in only one DC at a time, so page_ is taken out before the DC goes; otherwise
  // it could not be drawn from later.
  SelectObject(dc, old);
  DeleteDC(dc);
}

}  // namespace vizedod
