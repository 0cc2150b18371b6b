// Every section page, popup and window of Corvane opened headless in the
// default skin and looked at as a person meets it: nothing outside its
// window, no controls on top of each other, every text fitting, no blank
// button. With DVR_GALLERY_DIR set, each window's picture is saved there.
// Popups that work on devices or ports open on real ones, as their own
// tests do: device files of the POS libraries, a pseudo-terminal behind a
// COM port, a loopback socket.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/vizedod/ordinals.h"
#include "platform/display/screen_picture.h"
#include "platform/files/file_api.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_test_support.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/layout_check.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/camera/dlg_preset_tour.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/camera/dlg_vs_sensor.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_header.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_slider.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_login.h"
#include "setup/core/windows/dlg_notice.h"
#include "setup/core/windows/page_factory.h"
#include "setup/network/dlg_cms_list.h"
#include "setup/network/dlg_ftp.h"
#include "setup/network/dlg_mail.h"
#include "setup/network/dlg_net_stream.h"
#include "setup/network/dlg_remote_notify.h"
#include "setup/pos/dlg_capture_monitor.h"
#include "setup/pos/dlg_db_connect.h"
#if CORVANE_LAYOUT_POS_DATABASE
#include "setup/pos/dlg_item_search.h"
#include "setup/pos/dlg_user_table.h"
#endif
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_parse_option.h"
#include "setup/pos/dlg_pos_section.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/dlg_config_backup.h"
#include "setup/system/dlg_disk.h"
#include "setup/system/dlg_disk_date_warning.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_holiday.h"
#include "setup/system/dlg_logon_account.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/dlg_relay_schedule.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_shutdown_times.h"
#include "setup/system/dlg_sound.h"
#include "setup/system/dlg_system.h"
#include "setup/system/dlg_user.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::layout::testing {
namespace {

using corvane::system::testing::ClickOn;
using dvr::testing::LayoutControl;

constexpr char kSkin[] = "C:\\Program Files\\DVR\\skin\\Corvane.ini";

// The findings accepted for now, each with its reason.
const std::vector<std::string> kAccepted = {
    // A skinned list draws its scroll bars, their corner and its border
    // lines as windows of its own beside it (id 0xFFFF); the horizontal
    // bar runs one pixel under the corner so that no seam shows.
    "* 65535 overlaps 65535",
    // The Replace section's list gives its six columns ten units of an
    // eighth of its width (search and replacement text three each): it
    // scrolls sideways, as every list of that section does.
    "pos-section-list-6 13039 columns wider than the list",
    // The preset tour is a plain dialog: its group box comes first and so
    // lies above what it holds, but a standard group box draws only its
    // frame and caption, and what it holds shows through.
    "preset-tour -1 covers",
    // The tour's keypad keeps two blank, disabled keys beside 0, so that
    // its keys stand in a grid.
    "preset-tour 1013 button without text or picture",
    "preset-tour 1014 button without text or picture",
    // The sound popup's two capture device lists (the first device and the
    // second) stand together under the "Capture devices" caption, with no
    // label of their own.
    "sound 9447 list without a label",
    "sound 9448 list without a label",
};

// What the setup pages' own controls draw, which the standard
// description cannot see: the skinned labels and buttons keep their text
// and font to themselves, and a panel is the frame of what lies on it.
bool Describe(HWND hwnd, LayoutControl* c) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (auto* label = dynamic_cast<CSkinStatic*>(wnd)) {
    CString text;
    label->GetText(text);
    c->text = text.GetString();
    c->font = label->GetFontHandle();
    label->GetClientRect(&c->textArea);
    c->wraps = (label->GetFormat() & DT_SINGLELINE) == 0;
    c->isLabel = !c->text.empty();
    return true;
  }
  if (auto* button = dynamic_cast<CSkinButton*>(wnd)) {
    // A skinned button without images draws nothing at all, its text
    // neither.
    if (button->HasImages()) {
      CString text;
      button->GetWindowText(text);
      c->text = text.GetString();
    }
    c->font = button->GetFontHandle();
    BOOL wraps = FALSE;
    c->textArea = button->CaptionArea(&wraps);
    c->wraps = wraps != FALSE;
    c->isButton = button->GetKind() == CSkinButton::kPushButton;
    c->hasPicture = button->HasImages() != FALSE;
    // A check box or radio button names what stands beside it.
    c->isLabel = !c->isButton && !c->text.empty();
    return true;
  }
  if (auto* panel = dynamic_cast<CSkinPanel*>(wnd)) {
    c->isFrame = true;
    if (panel->GetCaption()) c->text = panel->GetCaption();
    c->font = panel->GetFontHandle();
    panel->GetClientRect(&c->textArea);
    c->textArea.left = panel->GetTextPos().x;
    c->clipsWidthOnly = true;
    return true;
  }
  return false;
}

// The titles of the skinned lists' headers that do not fit their column
// (the header cuts them with "..."), one line each in the check's form.
void CheckHeadings(HWND parent, const std::string& name, std::vector<std::string>& findings) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    CheckHeadings(child, name, findings);
    auto* header = dynamic_cast<CSkinHeader*>(CWnd::FromHandlePermanent(child));
    if (!header) continue;
    LOGFONT lf{};
    lf.lfHeight = header->GetFontHeight();
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(lf.lfFaceName, header->GetFontFace(), LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CClientDC dc(header);
    CFont* old = dc.SelectObject(&font);
    for (int i = 0; i < header->GetItemCount(); ++i) {
      char text[256] = {};
      HDITEM item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      header->GetItem(i, &item);
      const CRect area = header->TitleArea(i);
      CRect need(0, 0, 0, 0);
      dc.DrawText(text, -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      if (need.Width() <= area.Width()) continue;
      findings.push_back(name + " " + std::to_string(::GetDlgCtrlID(parent)) + " heading does not fit: \"" + text +
                         "\" needs " + std::to_string(need.Width()) + ", has " + std::to_string(area.Width()));
    }
    dc.SelectObject(old);
  }
}

class CorvaneLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    // Eight cameras in use, as an installer meets a recorder.
    std::string settings = "[SYSTEM]\nBD_CHANNEL=8\nHybrid_use=1\n";
    for (int i = 1; i <= 8; ++i) settings += "[Camera" + std::to_string(i) + "]\nUSE=1\n";
    corvane::testing::PutFile(settings);
  }
  void TearDown() override { theApp.m_nProgramMode = 0; }

  // What a look's picture shows: the window alone, or the screen where it
  // stands (with the windows its program opened over it).
  enum class Picture { kWindow, kScreen };

  // Looks at a window that is up, once what its program still has to do
  // is done: what the check finds (less the accepted findings) fails the
  // test; its picture goes to the gallery.
  static void LookAt(HWND window, const std::string& name, Picture picture = Picture::kWindow) {
    dvr::testing::HandleWaitingMessages();
    auto findings = dvr::testing::CheckLayout(window, name, Describe);
    CheckHeadings(window, name, findings);
    for (const std::string& f : dvr::testing::WithoutAccepted(findings, kAccepted)) ADD_FAILURE() << f;
    if (picture == Picture::kScreen) {
      dvr::testing::SaveScreenToGallery(window, "corvane-" + name);
    } else {
      dvr::testing::SaveToGallery(window, "corvane-" + name);
    }
  }

  // Opens `Dialog` modally (DoModal, or `run` for a dialog opened by a
  // call of its own), looks at it once it is up, and closes it.
  template <class Dialog>
  void Look(const std::string& name, const std::function<void(Dialog&)>& prepare = {},
            const std::function<void(Dialog&)>& run = {}) {
    using Scripted = dvr::testing::Scripted<Dialog>;
    Scripted dialog;
    if (prepare) prepare(dialog);
    bool looked = false;
    dialog.steps = {[&](Scripted& d) {
      LookAt(d.m_hWnd, name);
      looked = true;
    }};
    if (run) {
      run(dialog);
    } else {
      dialog.DoModal();
    }
    EXPECT_TRUE(looked) << name << " did not open";
  }
};

TEST_F(CorvaneLayout, EverySectionPageOfTheFactoryIsLookedAt) {
  // The page types the skin's modules name, and the class looked at below
  // for each: a page added to the factory needs a look of its own.
  const std::vector<std::pair<int, std::function<bool(CDlgPage*)>>> types = {
      {kPageTypeDisk, [](CDlgPage* p) { return dynamic_cast<CDlgDisk*>(p) != nullptr; }},
      {kPageTypeSystem, [](CDlgPage* p) { return dynamic_cast<CDlgSystem*>(p) != nullptr; }},
      {kPageTypeCamera, [](CDlgPage* p) { return dynamic_cast<CDlgCamera*>(p) != nullptr; }},
      {kPageTypeSensor, [](CDlgPage* p) { return dynamic_cast<CDlgSensor*>(p) != nullptr; }},
      {kPageTypeBackup, [](CDlgPage* p) { return dynamic_cast<CDlgBackup*>(p) != nullptr; }},
      {kPageTypeUser, [](CDlgPage* p) { return dynamic_cast<CDlgUser*>(p) != nullptr; }},
      {kPageTypePos, [](CDlgPage* p) { return dynamic_cast<CDlgPos*>(p) != nullptr; }},
  };
  for (const auto& [type, isLookedAt] : types) {
    CDlgPage* page = CreatePage(type);
    EXPECT_TRUE(page && isLookedAt(page)) << "page type " << type;
    delete page;
  }
}

TEST_F(CorvaneLayout, SectionPages) {
  Look<CDlgCamera>("camera-page");
  Look<CDlgDisk>("disk-page");
  Look<CDlgSystem>("system-page");
  Look<CDlgSensor>("sensor-page");
  Look<CDlgBackup>("backup-page");
  Look<CDlgUser>("users-page");
  Look<CDlgPos>("pos-page");
}

// The users page once a user was added from its empty start and kept by
// OK: opened again, it lists the user, not as the default user (Default
// "No", as it was added), under the page's title.
TEST_F(CorvaneLayout, TheUsersPageOpenedAgainAfterAUserWasAdded) {
  namespace sys = corvane::system;
  using Page = dvr::testing::Scripted<CDlgUser>;
  Page first;
  first.steps = {[](Page& p) {
                   for (const auto& [id, text] : {std::pair{sys::kUserIdEditId, "carol"},
                                                  {sys::kUserPasswordId, "pw"}, {sys::kUserConfirmId, "pw"}}) {
                     p.GetControl(id)->SetWindowText(text);
                   }
                   ClickOn(p.GetControl(sys::kUserAddId));
                 },
                 [](Page& p) { ClickOn(p.GetControl(sys::kPageOkId)); }};
  ASSERT_EQ(first.DoModal(), IDOK);
  Page again;
  bool looked = false;
  again.steps = {[&](Page& p) {
    auto* list = static_cast<CListCtrl*>(p.GetControl(sys::kUserListId));
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(std::string(list->GetItemText(0, 0).GetString()), "carol");
    EXPECT_EQ(std::string(list->GetItemText(0, 2).GetString()), corvane::system::testing::SkinText(sys::kTextNo));
    LookAt(p.m_hWnd, "users-page-one-user");
    looked = true;
  }};
  again.DoModal();
  EXPECT_TRUE(looked);
}

// The POS page shows one tab at a time: each is looked at as the operator
// opens it, with its tab button.
TEST_F(CorvaneLayout, EveryTabOfThePosPage) {
  using Page = dvr::testing::Scripted<CDlgPos>;
  Page page;
  std::vector<int> looked;
  for (int tab = 1; tab <= 6; ++tab) {
    page.steps.push_back([tab](Page& p) { ClickOn(p.GetControl(corvane::pos::kPosTabIds[tab - 1])); });
    page.steps.push_back([tab, &looked](Page& p) {
      ASSERT_EQ(p.GetCurTab(), tab);
      LookAt(p.m_hWnd, "pos-page-tab-" + std::to_string(tab));
      looked.push_back(tab);
    });
    if (tab != 5) continue;
    // The Ports tab shows the fields of the kind of port chosen in its
    // tree: serial ports first, then network ports and cameras.
    for (int root = 1; root <= 2; ++root) {
      page.steps.push_back([root](Page& p) {
        auto* tree = static_cast<CTreeCtrl*>(p.GetControl(corvane::pos::kPosTreeId));
        ASSERT_NE(tree, nullptr);
        HTREEITEM item = tree->GetRootItem();
        for (int i = 0; i < root && item; ++i) item = tree->GetNextSiblingItem(item);
        ASSERT_NE(item, nullptr);
        tree->SelectItem(item);
      });
      page.steps.push_back([root, &looked](Page& p) {
        LookAt(p.m_hWnd, "pos-page-ports-" + std::to_string(root));
        looked.push_back(50 + root);
      });
    }
  }
  page.DoModal();
  EXPECT_EQ(looked, (std::vector<int>{1, 2, 3, 4, 5, 51, 52, 6}));
}

// The event action popup shows one tab at a time, as the POS page does.
TEST_F(CorvaneLayout, EveryTabOfTheEventActionPopup) {
  using Popup = dvr::testing::Scripted<CDlgEventAction>;
  const int tabs[] = {corvane::system::kActionTab0Id, corvane::system::kActionTab1Id,
                      corvane::system::kActionTab2Id, corvane::system::kActionTab3Id,
                      corvane::system::kActionTab4Id, corvane::system::kActionTab5Id};
  EVENTACTION* action = new EVENTACTION{};
  Popup popup;
  popup.SetChannelCount(6, 0);
  popup.SetActionData(action);
  std::vector<int> looked;
  for (int tab = 0; tab < kEventTabs; ++tab) {
    popup.steps.push_back([&, tab](Popup& p) {
      CWnd* button = p.GetDlgItem(tabs[tab]);
      // A tab whose action the recorder lacks stays disabled.
      if (button && button->IsWindowEnabled()) ClickOn(button);
    });
    popup.steps.push_back([&, tab](Popup& p) {
      if (p.GetCurrentTab() != tab) return;
      LookAt(p.m_hWnd, "event-action-tab-" + std::to_string(tab));
      looked.push_back(tab);
      // One tab lit, the open one: the group unticks the one left.
      for (int other = 0; other < kEventTabs; ++other) {
        if (CWnd* button = p.GetDlgItem(tabs[other])) {
          EXPECT_EQ(button->SendMessage(BM_GETCHECK) != 0, other == tab) << "tab " << other << " with " << tab << " open";
        }
      }
    });
  }
  popup.DoModal();
  FreeEventAction(action);
  // Alarm, relay, e-mail, PTZ and phone at least.
  ASSERT_GE(looked.size(), 5u);
  EXPECT_EQ(std::vector<int>(looked.begin(), looked.begin() + 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The visible children of a window with their places in its client area.
std::vector<std::pair<CWnd*, CRect>> VisibleChildren(CWnd& window) {
  std::vector<std::pair<CWnd*, CRect>> children;
  for (HWND h = ::GetWindow(window.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(h)) continue;
    CRect r;
    ::GetWindowRect(h, &r);
    window.ScreenToClient(&r);
    children.emplace_back(CWnd::FromHandlePermanent(h), r);
  }
  return children;
}

// The camera page as the operator reads it: a "Low" or "High" label names
// the end of the slider it stands beside on its row (one standing before a
// list reads as that list's name).
TEST_F(CorvaneLayout, CameraPageSliderEnds) {
  using Page = dvr::testing::Scripted<CDlgCamera>;
  Page page;
  bool looked = false;
  page.steps = {[&](Page& p) {
    const std::string low = corvane::system::testing::SkinText(365), high = corvane::system::testing::SkinText(366);
    const auto children = VisibleChildren(p);
    int ends = 0;
    for (const auto& [window, rect] : children) {
      auto* label = dynamic_cast<CSkinStatic*>(window);
      if (!label) continue;
      CString text;
      label->GetText(text);
      const bool isLow = text.GetString() == low, isHigh = text.GetString() == high;
      if (!isLow && !isHigh) continue;
      ++ends;
      bool beside = false;
      for (const auto& [other, area] : children) {
        if (!dynamic_cast<CSkinSlider*>(other) || area.bottom <= rect.top || rect.bottom <= area.top) continue;
        beside = beside || (isLow ? rect.right <= area.left + 2 && area.left - rect.right <= 8
                                  : rect.left >= area.right - 2 && rect.left - area.right <= 8);
      }
      EXPECT_TRUE(beside) << "label " << label->GetDlgCtrlID() << " \"" << text.GetString()
                          << "\" stands at no slider's end";
    }
    EXPECT_GE(ends, 4);
    looked = true;
  }};
  page.DoModal();
  EXPECT_TRUE(looked);
}

// The camera page's schedule grids: the day headings stand on one face
// down their column, so no band of it runs across a day's caption (the
// last day's was half covered).
TEST_F(CorvaneLayout, CameraPageScheduleDays) {
  using Page = dvr::testing::Scripted<CDlgCamera>;
  Page page;
  bool looked = false;
  page.steps = {[&](Page& p) {
    for (UINT id : {5079u, 5080u}) {
      auto* grid = dynamic_cast<CScheduleCtrl*>(p.GetDlgItem(id));
      ASSERT_NE(grid, nullptr) << id;
      CRect client;
      grid->GetClientRect(&client);
      // Left of the captions; the rows' black lines cross the column.
      std::set<COLORREF> faces;
      CClientDC dc(grid);
      for (int y = 18; y < client.bottom; ++y)
        if (const COLORREF c = dc.GetPixel(2, y); c != RGB(0, 0, 0)) faces.insert(c);
      EXPECT_EQ(faces.size(), 1u) << "grid " << id << ": the day headings stand on " << faces.size() << " faces";
    }
    looked = true;
  }};
  page.DoModal();
  EXPECT_TRUE(looked);
}

// The event action popup's PTZ tab: the headings of its two columns of
// lists name the columns, each no wider than the lists below it (a heading
// running past its column reads as the next one's).
TEST_F(CorvaneLayout, ThePtzTabsHeadingsFitTheirColumns) {
  using Popup = dvr::testing::Scripted<CDlgEventAction>;
  EVENTACTION* action = new EVENTACTION{};
  Popup popup;
  popup.SetChannelCount(6, 0);
  popup.SetActionData(action);
  bool looked = false;
  popup.steps = {[](Popup& p) { ClickOn(p.GetDlgItem(corvane::system::kActionTab3Id)); },
                 [&](Popup& p) {
                   ASSERT_EQ(p.GetCurrentTab(), 3);
                   for (auto [heading, list] : {std::pair{9553, 9543}, std::pair{9554, 9548}}) {
                     auto* label = dynamic_cast<CSkinStatic*>(p.GetDlgItem(heading));
                     CWnd* column = p.GetDlgItem(list);
                     ASSERT_TRUE(label && column) << heading;
                     CString text;
                     label->GetText(text);
                     CClientDC dc(label);
                     HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), label->GetFontHandle());
                     CRect need(0, 0, 0, 0);
                     ::DrawText(dc.GetSafeHdc(), text, -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                     ::SelectObject(dc.GetSafeHdc(), old);
                     CRect area;
                     column->GetWindowRect(&area);
                     EXPECT_LE(need.Width(), area.Width())
                         << "heading " << heading << " \"" << text.GetString() << "\" is wider than its column";
                   }
                   looked = true;
                 }};
  popup.DoModal();
  FreeEventAction(action);
  EXPECT_TRUE(looked);
}

TEST_F(CorvaneLayout, Windows) {
  Look<CDlgLauncher>("launcher");
  Look<CDlgLogin>("login");
}

// The status popup as the launcher and the setup frame show it in remote
// setup: made modeless by its owner, with the first step's text, which it
// writes on its panel.
TEST_F(CorvaneLayout, TheNoticeAsItsOwnerShowsIt) {
  const std::string text = corvane::system::testing::SkinText(kTextConnecting);
  ASSERT_FALSE(text.empty());
  CDlgNotice notice;
  notice.ShowStatus(TRUE, text.c_str());
  ASSERT_TRUE(notice.GetSafeHwnd() && notice.IsWindowVisible());
  LookAt(notice.m_hWnd, "notice");
  EXPECT_EQ(std::string(notice.GetText().GetString()), text);
  // Its text colour shows inside the text's rectangle.
  COLORREF colour = 0, second = 0;
  Vizedod_16(kNoticePanel, &colour, &second, 1);
  const CRect area = notice.GetTextRect();
  ASSERT_FALSE(area.IsRectEmpty());
  CClientDC dc(&notice);
  int written = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) written += dc.GetPixel(x, y) == colour;
  }
  EXPECT_GT(written, 0) << "the text is not seen";
  notice.EndStatus();
}

// What a window shows at every fourth pixel of its client area.
std::vector<COLORREF> Pixels(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  std::vector<COLORREF> pixels;
  HDC dc = ::GetDC(window);
  for (int y = 0; y < client.bottom; y += 4) {
    for (int x = 0; x < client.right; x += 4) pixels.push_back(::GetPixel(dc, x, y));
  }
  ::ReleaseDC(window, dc);
  return pixels;
}

// The launcher keeps a section's button disabled while its page runs: each
// of its buttons looks different disabled, so the operator sees that it
// cannot be pressed (the section buttons' images carry their captions).
// The look at the launcher with the camera page open is the next test's.
TEST_F(CorvaneLayout, TheLaunchersButtonsLookDisabledWhenDisabled) {
  using Launcher = dvr::testing::Scripted<CDlgLauncher>;
  Launcher launcher;
  int looked = 0;
  launcher.steps = {[&](Launcher& l) {
    for (UINT id : {kSectionButton1, kSectionButton2, kSectionButton3, kSectionButton4, kSectionButton5,
                    kSectionButton6, kSectionButton7, kAuthorityButtonId, kBackupButtonId, kLogViewerButtonId,
                    kBackupViewerButtonId}) {
      CSkinButton* button = l.GetButton(id);
      if (!button || !button->IsWindowVisible()) continue;
      ASSERT_TRUE(button->IsWindowEnabled()) << id;
      const std::vector<COLORREF> enabled = Pixels(button->m_hWnd);
      button->EnableWindow(FALSE);
      button->UpdateWindow();
      EXPECT_NE(Pixels(button->m_hWnd), enabled) << "button " << id << " looks the same disabled";
      button->EnableWindow(TRUE);
      ++looked;
    }
  }};
  launcher.DoModal();
  EXPECT_GE(looked, 7);
}

// The camera page opened from the launcher's button, as the operator
// opens it: the page runs over the launcher, whose camera button stays
// disabled meanwhile. The picture is the screen where the launcher stands,
// so the page shows over it.
TEST_F(CorvaneLayout, TheLauncherWithTheCameraPageOpen) {
  using Launcher = dvr::testing::Scripted<CDlgLauncher>;
  Launcher launcher;
  bool looked = false;
  launcher.steps = {
      [](Launcher& l) { ClickOn(l.GetButton(kSectionButton3)); },
      [&](Launcher& l) {
        // Runs inside the page's modal loop.
        auto* page = dynamic_cast<CDlgCamera*>(l.GetPage());
        if (!page || !page->GetSafeHwnd() || !page->IsWindowVisible()) return l.RunAgainLater();
        LookAt(l.m_hWnd, "launcher-camera-page-open", Picture::kScreen);
        looked = true;
        EXPECT_FALSE(l.GetButton(kSectionButton3)->IsWindowEnabled());
        // The screen's picture shows the page where it covers the launcher.
        CRect launcherArea, pageArea, common;
        l.GetWindowRect(&launcherArea);
        page->GetWindowRect(&pageArea);
        const bool over = common.IntersectRect(launcherArea, pageArea) != FALSE;
        const std::string screen = ::testing::TempDir() + "launcher-camera-page-open.png";
        const bool saved = over && dvr::SaveScreenPng(launcherArea, screen.c_str());
        const CPoint inside = common.CenterPoint();
        COLORREF shown = CLR_INVALID, drawn = 0;
        if (saved) {
          shown = dvr::testing::PixelOfPicture(screen, inside.x - launcherArea.left, inside.y - launcherArea.top);
          CWindowDC pageDc(page);
          drawn = pageDc.GetPixel(inside.x - pageArea.left, inside.y - pageArea.top);
          std::remove(screen.c_str());
        }
        page->SendMessage(WM_COMMAND, kPageCloseButtonId);
        EXPECT_TRUE(over) << "the page stands beside the launcher";
        EXPECT_EQ(shown, drawn) << "the screen's picture does not show the page";
      },
      [](Launcher& l) { EXPECT_EQ(l.GetPage(), nullptr); },
  };
  EXPECT_EQ(launcher.DoModal(), dvr::testing::kStayedOpen);
  EXPECT_TRUE(looked) << "the camera page did not open";
}

// The popups of the system and network pages, each on zeroed records of
// its kind, as a page hands them over.
TEST_F(CorvaneLayout, SystemAndNetworkPopups) {
  auto system = std::make_unique<SYSTEMREC>();
  std::vector<RELAYREC> relays(64);
  std::vector<int32_t> shutdown(CDlgShutdownTimes::kTableSize);
  SOUNDREC sound{};
  int devices = 0, first = 0, second = 0;
  int selected = 0;
  std::vector<int> flags(64);
  auto table = std::make_unique<NETTABLE>();
  auto camera = std::make_unique<CAMERAREC>();
  EVENTACTION* action = new EVENTACTION{};
  Look<CDlgShutdownTimes>("shutdown-times", [&](CDlgShutdownTimes& d) { d.SetShutdownTable(shutdown.data()); });
  Look<CDlgLogonAccount>("logon-account", [&](CDlgLogonAccount& d) { d.SetSystemData(system.get()); });
  Look<CDlgRelay>("relays", [&](CDlgRelay& d) { d.SetRelayData(relays.data()); });
  Look<CDlgSound>("sound", [&](CDlgSound& d) {
    d.SetSoundData(&sound);
    d.SetAudioInput(&devices, &first, &second);
  });
  Look<CDlgChannelSelect>("channel-select", [&](CDlgChannelSelect& d) {
    d.SetChannelCount(16);
    d.SetSelection(&selected, flags.data());
  });
  Look<CDlgDiskEventOption>("disk-event-option", [&](CDlgDiskEventOption& d) { d.SetWarningData(system.get()); });
  Look<CDlgDiskDateWarning>("disk-date-warning", [&](CDlgDiskDateWarning& d) { d.SetWarningData(system.get()); });
  Look<CDlgConfigBackup>("config-backup");
  Look<CDlgHoliday>("holidays", [&](CDlgHoliday& d) { d.SetHolidayList(camera.get(), 0); });
  Look<CDlgEventAction>("event-action", [&](CDlgEventAction& d) {
    d.SetChannelCount(6, 0);
    d.SetActionData(action);
  });
  Look<CDlgFtp>("ftp", [&](CDlgFtp& d) { d.SetDataPtr(system.get()); });
  Look<CDlgNetStream>("net-stream", [&](CDlgNetStream& d) { d.SetDataPtr(table.get()); });
  Look<CDlgMail>("mail", [&](CDlgMail& d) { d.SetMailData(system.get()); });
  Look<CDlgCmsList>("cms-list", [&](CDlgCmsList& d) { d.SetServerList(system.get()); });
  FreeEventAction(action);
}

// The relay schedule as the operator meets it: the system page opens it
// from its button (once its use is ticked) on the records it loaded, so it
// shows the relays the settings give (four by default), a matrix row each.
TEST_F(CorvaneLayout, TheRelayScheduleFromTheSystemPage) {
  namespace sys = corvane::system;
  using Page = dvr::testing::Scripted<CDlgSystem>;
  Page page;
  bool looked = false;
  int tries = 0;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(sys::kSysRelayScheduleId)); },
                [](Page& p) { ClickOn(p.GetControl(sys::kSysRelayScheduleButtonId)); },
                [&](Page& p) {
                  // Runs inside the popup's modal loop, once it is up
                  // (every 20 ms, for at most 10 s).
                  auto* popup = dynamic_cast<CDlgRelaySchedule*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
                  if ((!popup || !popup->IsWindowVisible()) && ++tries < 500) return p.RunAgainLater();
                  ASSERT_NE(popup, nullptr) << "the relay schedule did not open";
                  LookAt(popup->m_hWnd, "relay-schedule");
                  looked = true;
                  auto* matrix = dynamic_cast<CScheduleCtrl*>(popup->GetDlgItem(sys::kScheduleMatrixId));
                  const int rows = matrix && matrix->IsWindowVisible() ? matrix->GetRowCount() : 0;
                  popup->SendMessage(WM_COMMAND, IDCANCEL);
                  EXPECT_EQ(rows, 4) << "the schedule does not show the four relays";
                }};
  page.DoModal();
  EXPECT_TRUE(looked);
}

// The camera page's and the POS page's popups, made on their own with the
// records their page hands over (opened from the page's buttons, a popup
// runs its modal loop inside the page's and the look cannot end it).
TEST_F(CorvaneLayout, CameraAndPosPopups) {
  auto camera = std::make_unique<CAMERAREC>();
  auto ptz = std::make_unique<PTZREC>();
  auto system = std::make_unique<SYSTEMREC>();
  Look<CDlgCameraFile>("camera-file", [&](CDlgCameraFile& d) {
    d.SetContext(8, 0);
    d.SetCameraRecord(camera.get());
  });
  delete camera->pCameraEx;  // the popup gave the record its extension
  Look<CDlgPtzSetup>("ptz-setup", [&](CDlgPtzSetup& d) { d.SetCamera(ptz.get(), 0, 0); });
  Look<CDlgVsSensor>("vs-sensor", [&](CDlgVsSensor& d) { d.SetCameraIndex(0); });
  Look<CDlgDbConnect>("db-connect", [&](CDlgDbConnect& d) { d.SetConfigData(system.get()); });
  Look<CDlgPosSectionEntry>("pos-section-entry", [&](CDlgPosSectionEntry& d) {
    d.SetEntry(kSectionInvalid, 1, 0, 0, 0, "AB", "", 0, 0, nullptr);
  });
}

// The POS popups that work on a device: its definition files (of the POS
// libraries, in the program's device folder), its capture source, its
// user tables.
TEST_F(CorvaneLayout, PosDevicePopups) {
  constexpr int kDevice = 1;
  ASSERT_TRUE(CreateDirectory("C:\\pos", nullptr));
  ASSERT_TRUE(SetCurrentDirectory("C:\\pos"));
  ASSERT_TRUE(CreateDirectory("C:\\pos\\DV", nullptr));
  CPyrrinExt pyrrin;
  ASSERT_EQ(pyrrin.CheckFileExist(kDevice, 1), 1);
  pyrrin.SetUseXML(kDevice, 1);
  pyrrin.SetSubDeviceCount(kDevice, 12);

  // One row in each section the list shows; its columns differ by kind.
  pyrrin.SetSectionData(kDevice, 3, 0, 0x13, 0x28, "TOTAL", 4, 5, nullptr);
  pyrrin.SetSectionLength(kDevice, 3, 1);
  pyrrin.SetReplaceData(kDevice, kSectionReplace, 0, 0x10, "ABC", 0x00, "0D 0A", 2, 7, 0);
  pyrrin.SetSectionLength(kDevice, kSectionReplace, 1);
  pyrrin.SetSectionData(kDevice, kSectionEvent, 0, 0x10, 0x00, "VOID", 0, 0, nullptr);
  pyrrin.SetSectionLength(kDevice, kSectionEvent, 1);
  const std::pair<int, const char*> sections[] = {
      {3, "Include"}, {kSectionReplace, "Replace"}, {kSectionEvent, "Event"}, {kSectionHideString, "HideString"}};
  for (const auto& [kind, caption] : sections) {
    Look<CDlgPosSection>("pos-section-list-" + std::to_string(kind),
                         [&, kind = kind, caption = caption](CDlgPosSection& d) {
                           d.SetSection(&pyrrin, kDevice, kind, caption);
                         });
  }

  char name[kPosNameMax + 1] = "Till 1";
  Look<CDlgPosParseOption>("pos-parse-options", [&](CDlgPosParseOption& d) {
    d.SetDeviceName(name);
    d.SetUtilsObject(&pyrrin);
    d.SetDeviceIndex(kDevice);
  });

#if CORVANE_LAYOUT_POS_DATABASE
  // The device's user tables, kept for a database on a server (the
  // popups list them; neither connects before the operator asks).
  CWendrelExt wendrel;
  wendrel.SetUseDatabase(kDevice, 1, 2, "db.local", "pos", "sa", "pw");
  _tagUSERTABLEINFO fields[2] = {{0, "Price", 10, nullptr}, {0, "Quantity", 4, nullptr}};
  _tagUSERTABLEINFO tables[2] = {{2, "Receipt", 0, fields}, {0, "Till", 8, nullptr}};
  wendrel.SetUserTableElements(kDevice, tables, 2);
  _tagITEMSEARCHINFO element{};
  std::strcpy(element.szName, "Price");
  const std::vector<ItemSearchListEntry> elements = {{"Price", 1}, {"Quantity", 2}};
  Look<CDlgItemSearch>("pos-item-search", [&](CDlgItemSearch& d) {
    d.SetDevice(kDevice, 0);
    d.SetUtils(&wendrel, &pyrrin);
    d.SetElement(&element, elements.data(), static_cast<int>(elements.size()), 0);
  });

  Look<CDlgUserTable>("pos-user-table", [&](CDlgUserTable& d) {
    d.SetDevice(kDevice);
    d.SetUtils(&wendrel, &pyrrin);
  });
#endif
}

// The capture monitor on each kind of source, open: a serial device (a
// pseudo-terminal behind COM7) and a TCP port listening on loopback.
TEST_F(CorvaneLayout, CaptureMonitor) {
  constexpr int kCom = 7;
  dvr::serial::testing::Pty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(dvr::serial::testing::MapPort(kCom, pty.path()));
  Look<CDlgCaptureMonitor>("pos-capture-monitor", {}, [&](CDlgCaptureMonitor& d) {
    d.RunOnSerialPort(kCom, 9600, 'N', 8, 1.0f, 0);
  });

  // A free port: one the system hands out and takes back at once.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(probe, INVALID_SOCKET);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int length = sizeof address;
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  closesocket(probe);
  Look<CDlgCaptureMonitor>("pos-capture-monitor-tcp", {}, [&](CDlgCaptureMonitor& d) {
    d.RunOnNetwork(0, ntohs(address.sin_port));
  });
}

// The camera page's other windows: its camera list panel (a modeless
// window of the page, opened from its button), the preset tour of the PTZ
// popup and the IP camera page of every camera type the default layouts
// know.
TEST_F(CorvaneLayout, CameraPageWindows) {
  using Page = dvr::testing::Scripted<CDlgCamera>;
  Page page;
  bool looked = false;
  int tries = 0;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(camera_popup_ids::kListPanelButton)); },
                [&](Page& p) {
                  CDlgCameraListPanel* panel = p.GetListPanel();
                  // The click is handled once the page's queue gets to it
                  // (every 20 ms, for at most 10 s).
                  if ((!panel || !panel->IsOpen()) && ++tries < 500) return p.RunAgainLater();
                  ASSERT_TRUE(panel && panel->IsOpen());
                  LookAt(panel->GetSafeHwnd(), "camera-list-panel");
                  looked = true;
                  panel->SendMessage(WM_COMMAND, IDCANCEL);
                }};
  page.DoModal();
  EXPECT_TRUE(looked) << "the camera list panel did not open";

  corvane::testing::PutFile("[Camera1]\nPT_PROTOURCNT= 2\nPT_PROTOURCMD1= 1, 5\nPT_PROTOURCMD2= 12, 30\n");
  Look<CDlgPresetTour>("preset-tour", [](CDlgPresetTour& d) { d.SetCamera(0); });

  const CWebcamStringFile layouts;
  for (int type : {1, 4, 8, 14, 19, 22, 50}) {
    ASSERT_GT(layouts.ReadLayout(type).count, 0) << type;
    CAMERAREC camera{};
    camera.TYPE = type;
    Look<CDlgIpCamera>("ip-camera-" + std::to_string(type), [&](CDlgIpCamera& d) {
      d.SetCameraRecord(&camera);
      d.SetChannel(2);
    });
    delete camera.pCameraEx;  // the page gave the record its extension
  }
}

}  // namespace
}  // namespace corvane::layout::testing
