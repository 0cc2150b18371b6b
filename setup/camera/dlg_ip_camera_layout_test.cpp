// The IP camera page built from the test layouts (testdata/
// ip_camera_layouts, this binary's skin\WebcamString.ini): where the
// placement puts items and the group panel, what each kind makes, which
// clicks run an item, and programs started by bare name or not at all.
#include "setup/camera/dlg_ip_camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/testing/dialog_test_support.h"
#include "setup/camera/ip_camera_test_support.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_static.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {

using Page = Scripted<CDlgIpCamera>;

enum LayoutType {
  kWorkedExample = 1,
  kOneLine = 2,
  kCheckFirst = 3,
  kMissingLine = 4,
  kNoGroup = 5,
  kManyItems = 6,
  kPrograms = 7,
};

using IpCameraLayout = IpCameraTest;

// Opens the page for camera 0 of `type`, runs `steps` and closes it.
void RunPage(int type, std::vector<std::function<void(Page&)>> steps) {
  TestCamera camera(type);
  Page page;
  page.SetCameraRecord(&camera.record);
  page.SetChannel(0);
  page.steps = std::move(steps);
  page.steps.push_back([](Page& p) {
    if (p.IsWaitingForProgram()) return p.RunAgainLater();
    ClickOn(p.GetButton(CDlgIpCamera::kCloseId));
  });
  EXPECT_EQ(page.DoModal(), IDCANCEL);
}

// The size of `text` in the content font of the layout of `type`.
CSize TextSizeOn(CWnd* window, int type, const char* text) {
  LOGFONT logFont;
  MakeContentFont(CWebcamStringFile().ReadLayout(type), &logFont);
  CFont font;
  font.CreateFontIndirect(&logFont);
  CClientDC dc(window);
  CFont* old = dc.SelectObject(&font);
  const CSize size = dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
  dc.SelectObject(old);
  return size;
}

TEST_F(IpCameraLayout, AGroupAndAFullWidthEditFollowTheWorkedExample) {
  RunPage(kWorkedExample, {[](Page& p) {
    const int W = 300;
    ASSERT_EQ(p.GetItemCount(), 2);
    auto* panel = dynamic_cast<CSkinPanel*>(p.GetContentControl(0));
    auto* edit = dynamic_cast<CSkinEdit*>(p.GetContentControl(1));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ClientRectOf(&p, edit), CRect(15, 15, 15 + W - 25, 35));
    EXPECT_EQ(ClientRectOf(&p, panel), CRect(5, 5, 5 + W - 10, 40));
    EXPECT_EQ(panel->GetStyle() & WS_BORDER, static_cast<DWORD>(WS_BORDER)) << "10101's value is 1";
    EXPECT_EQ(panel->GetDlgCtrlID(), 10220);
    EXPECT_EQ(edit->GetDlgCtrlID(), 10221);
    // The panel lies beneath the edit it groups.
    EXPECT_EQ(::GetWindow(::GetWindow(p.m_hWnd, GW_CHILD), GW_HWNDLAST), panel->m_hWnd);
    // The buttons under the group's right edge, the page 44 below them
    // plus the last item's height.
    EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kCloseId)), CRect(215, 56, 295, 84));
    EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kOkId)), CRect(133, 56, 213, 84));
    CRect window;
    p.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), W);
    EXPECT_EQ(window.Height(), 20 + 40 + 44);
  }});
}

TEST_F(IpCameraLayout, ItemsOnOneLineFollowEachOtherAndLabelsTakeTheirTextSize) {
  RunPage(kOneLine, {[](Page& p) {
    ASSERT_EQ(p.GetItemCount(), 3);
    auto* label = dynamic_cast<CSkinStatic*>(p.GetContentControl(1));
    ASSERT_NE(label, nullptr);
    const CSize text = TextSizeOn(&p, kOneLine, "Address");
    EXPECT_EQ(ClientRectOf(&p, label), CRect(12, 14, 12 + text.cx + 2, 14 + text.cy));
    EXPECT_EQ(label->GetDlgCtrlID(), 10221);
    // Made in the second pass, it still lies above the group's panel.
    EXPECT_EQ(::GetWindow(label->m_hWnd, GW_HWNDLAST), p.GetContentControl(0)->m_hWnd);
    // The label's width mode 0 gives it 200 pixels of the line, whatever
    // its text; the edit's indent follows.
    EXPECT_EQ(ClientRectOf(&p, p.GetContentControl(2)), CRect(12 + 200 + 4, 14, 416, 34));
    // The last label's text height sets the page's height.
    CRect window;
    p.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), text.cy + 38 + 44);
  }});
}

TEST_F(IpCameraLayout, ACheckBoxFirstOnALineIsFollowedAtItsCaptionsWidth) {
  RunPage(kCheckFirst, {[](Page& p) {
    auto* check = dynamic_cast<CSkinButton*>(p.GetContentControl(1));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->SendMessage(BM_GETCHECK), BST_CHECKED) << "its value 1 ticks it";
    const CSize text = TextSizeOn(&p, kCheckFirst, "Record sound");
    EXPECT_EQ(ClientRectOf(&p, check), CRect(12, 14, 12 + text.cx + 24, 14 + text.cy));
    EXPECT_EQ(ClientRectOf(&p, p.GetContentControl(2)).left, 12 + text.cx);
  }});
}

TEST_F(IpCameraLayout, AMissingLineMakesNoItemAndTheNextTakesItsNumber) {
  RunPage(kMissingLine, {[](Page& p) {
    ASSERT_EQ(p.GetItemCount(), 2);
    EXPECT_EQ(p.GetItem(1)->GetKind(), kContentEdit);
    EXPECT_EQ(p.GetContentControl(0)->GetDlgCtrlID(), 10220);
    EXPECT_EQ(p.GetContentControl(1)->GetDlgCtrlID(), 10221);
  }});
}

TEST_F(IpCameraLayout, WithoutAGroupThePageIsTheRectangleAndAnUnknownKindOnlyTakesRoom) {
  PutFile("[CameraEx1]\nKEY2=3\n");
  RunPage(kNoGroup, {[](Page& p) {
    ASSERT_EQ(p.GetItemCount(), 3);
    EXPECT_EQ(ClientRectOf(&p, p.GetContentControl(0)), CRect(10, 0, 300, 20));
    EXPECT_EQ(p.GetContentControl(1), nullptr);
    EXPECT_EQ(p.GetLayoutRows()[1].rect, CRect(10, 20, 210, 40));
    EXPECT_EQ(ClientRectOf(&p, p.GetContentControl(2)), CRect(10, 40, 300, 60));
    CString value;
    EXPECT_FALSE(p.GetItemValue(1, value));
    // The page's bottom edge stands for the group's: the buttons go 16
    // below the last line's gap.
    EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kCloseId)).top, 60 + 6 + 16);
  }});
}

TEST_F(IpCameraLayout, OnlyTheFirstEightyItemsAnswerClicks) {
  RunPage(kManyItems, {
                          [](Page& p) {
                            ASSERT_EQ(p.GetItemCount(), 81);
                            ASSERT_NE(p.GetContentControl(80), nullptr);
                            ClickOn(p.GetContentControl(80));
                          },
                          [](Page& p) {
                            EXPECT_EQ(StartedLog(), "");
                            ClickOn(p.GetContentControl(79));
                          },
                          [](Page& p) {
                            if (p.IsWaitingForProgram()) return p.RunAgainLater();
                            EXPECT_EQ(StartedLog(), "IpCamTool [n80]\n");
                          }});
}

TEST_F(IpCameraLayout, ProgramsByBareNameRunAndAMissingOneEndsTheWaitAtOnce) {
  RunPage(kPrograms, {
                         [](Page& p) {
                           p.GetContentControl(0)->SetWindowText("cam one");
                           ClickOn(p.GetContentControl(1));
                         },
                         [](Page& p) {
                           EXPECT_FALSE(p.IsWaitingForProgram());
                           EXPECT_TRUE(p.GetButton(CDlgIpCamera::kOkId)->IsWindowEnabled());
                           EXPECT_TRUE(p.GetButton(CDlgIpCamera::kCloseId)->IsWindowEnabled());
                           EXPECT_TRUE(p.GetContentControl(1)->IsWindowEnabled());
                           EXPECT_EQ(StartedLog(), "");
                           ClickOn(p.GetContentControl(2));
                         },
                         [](Page& p) {
                           if (p.IsWaitingForProgram()) return p.RunAgainLater();
                           // No '.': the program is the first word; a
                           // reference to no item stays as text.
                           EXPECT_EQ(StartedLog(), "IpCamTool [ucam] [one] [0] [NOKEY]\n");
                           p.GetContentControl(0)->SetWindowText("\"quoted text\" $x; rm -rf /");
                           ClickOn(p.GetContentControl(3));
                         },
                         [](Page& p) {
                           if (p.IsWaitingForProgram()) return p.RunAgainLater();
                           EXPECT_EQ(StartedLog(),
                                     "IpCamTool [ucam] [one] [0] [NOKEY]\n"
                                     "IpCamTool [quoted text] [$x;] [rm] [-rf] [/]\n");
                         }});
}

}  // namespace
}  // namespace corvane::camera::testing
