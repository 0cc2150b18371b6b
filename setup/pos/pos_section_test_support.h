// Test support for the POS section list and its entry editor: each opened
// with the default skin in the POS popups' set, the list over device 1 of a
// real Pyrrin object with its files under C:\pos\DV.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "platform/files/file_api.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_list.h"
#include "setup/pos/dlg_pos_section.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/pos/pos_popup_test_support.h"

namespace corvane::pos::testing {

class SectionEntry : public PopupTest {
 protected:
  // What the editor hands back.
  struct Values {
    int code[4] = {};
    CString text, replacement;
    int offset = 0, length = 0;
  };
  void SetUp() override { LoadSkin(0); }
  static Values Read(dvr::testing::Scripted<CDlgPosSectionEntry>& e) {
    Values v;
    e.GetEntry(v.code[0], v.code[1], v.code[2], v.code[3], v.text, v.replacement, v.offset, v.length);
    return v;
  }
};

class SectionList : public PopupTest {
 protected:
  using Section = dvr::testing::Scripted<CDlgPosSection>;
  using Step = std::function<void(Section&)>;
  static constexpr int kDevice = 1;

  void SetUp() override {
    LoadSkin(0);
    EnterDeviceFolder();
    ASSERT_TRUE(CreateDirectory("C:\\pos\\DV", nullptr));
  }
  int Run(int kind, std::vector<Step> steps) {
    Section s;
    s.SetSection(&pyrrin_, kDevice, kind, "Section");
    s.steps = std::move(steps);
    return static_cast<int>(s.DoModal());
  }
  static CListCtrl& List(Section& s) { return *s.GetList(); }
  static void SelectRow(Section& s, int row) { List(s).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
  static std::string Cell(Section& s, int row, int column) { return std::string(List(s).GetItemText(row, column)); }

  CPyrrinExt pyrrin_;
};

}  // namespace corvane::pos::testing
