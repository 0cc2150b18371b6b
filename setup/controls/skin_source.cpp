/*
 * Answers each skin question with one call to an engine function, adding the id set fixed at
 * construction where that function takes one. Apart from the set number the objects hold no state.
 * EngineSkin chooses between two of them that are shared by the whole process.
 */
#include "setup/controls/skin_source.h"

#include "outside/vizedod/ordinals.h"

namespace corvane::controls {
namespace {

class EngineSkinSource final : public SkinSource {
 public:
  explicit EngineSkinSource(int set) : m_nSet(set) {}

  int Defines(int id) override { return Vizedod_19(id, m_nSet); }
  int GetRect(int id, RECT* rect) override { return Vizedod_9(id, rect, m_nSet); }
  int HasFont(int id) override { return Vizedod_8(id, m_nSet); }
  int GetFont(int id, LOGFONT* font) override { return Vizedod_39(id, font, m_nSet); }
  int GetColors(int id, COLORREF* text, COLORREF* back) override { return Vizedod_16(id, text, back, m_nSet); }
  int ValueCount(int id) override { return Vizedod_56(id, m_nSet); }
  int Value(int id, int index) override { return Vizedod_55(id, index, m_nSet); }
  HBITMAP KindPicture(int kind) override { return Vizedod_50(kind); }
  const RECT* KindStateRect(int kind, int state) override { return Vizedod_51(kind, state); }
  HBITMAP PagePicture() override { return Vizedod_52(0); }
  const RECT* ImageRect(int id, int normal) override { return Vizedod_53(id, normal, m_nSet); }
  // The string table is one for the whole skin; the set is not asked.
  const char* Text(int textId) override { return Vizedod_54(textId, 1); }

 private:
  int m_nSet;
};

}  // namespace

SkinSource& EngineSkin(int set) {
  // Both are built on the first call and last until the process exits, so callers may keep the
  // reference. A set other than 1 gets the pages.
  static EngineSkinSource pages(0);
  static EngineSkinSource windows(1);
  return set == 1 ? windows : pages;
}

}  // namespace corvane::controls
