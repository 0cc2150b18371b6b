// The IP camera page with the shipped layouts and the default skin, driven
// by clicks and keys: what OK and close write, a layout button starting its
// program (the stand-in IpCamTool) without a shell, the VS sensor button,
// and the steps that make a button's command line.
#include "setup/camera/dlg_ip_camera.h"
#include "setup/camera/dlg_vs_sensor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/testing/dialog_test_support.h"
#include "setup/camera/ip_camera_test_support.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_ip_camera_test_local {

using Page = Scripted<CDlgIpCamera>;

// Items of the shipped layouts.
constexpr int kGenericAddress = 2;    // KEY1 edit
// Each value is an item's index from 0 in its own layout, so its control id is 10220 plus the
// index. A definition line added or removed ahead of an item shifts these numbers. 10 is used
// twice because the two items belong to different layouts.
constexpr int kGenericUser = 4;       // KEY7 edit
constexpr int kGenericResolution = 8; // Web_Resolution list
constexpr int kGenericSound = 9;      // AUDIO check box
constexpr int kGenericTest = 10;      // the program button
constexpr int kMegaCodec = 10;        // OUTPUT_FORMAT list, "$F_DCODEC$"
constexpr int kRemoteSensors = 12;    // the "$EVENTDLG$" button

// The VS sensor sub-page is built beside this page; until it is wired in,
// the test stands in for it and records what the page asked.
class RecordingSensorPage : public CDlgIpCamera {
 public:
  int opened = 0;
  // Both flags start TRUE and the test expects FALSE, so a sub-page that is never opened cannot
  // pass as one that disabled its buttons.
  BOOL buttonsEnabled = TRUE;
  BOOL itemEnabled = TRUE;

 protected:
  // Runs while the click is still being handled, which is the only moment at which the disabled
  // state can be sampled; a later step would find the controls enabled again.
  void OpenVsSensorPage() override {
    ++opened;
    // TRUE if either button is still enabled, so the expected FALSE proves that both are disabled.
    buttonsEnabled = GetButton(kOkId)->IsWindowEnabled() || GetButton(kCloseId)->IsWindowEnabled();
    itemEnabled = GetContentControl(kRemoteSensors)->IsWindowEnabled();
  }
};

using IpCameraPage = IpCameraTest;

TEST_F(IpCameraPage, AButtonStartsItsProgramWithTheTypedTextAsPlainArgumentsWhileThePageWaits) {
  // Sections count cameras from 1 and SetChannel from 0: channel 2 reads [CameraEx3], while the
  // command line gets the plain index, c2.
  PutFile("[CameraEx3]\nKEY1=10.0.0.3\nKEY7=admin\n");
  TestCamera camera(1);
  Page page;
  page.SetCameraRecord(&camera.record);
  page.SetChannel(2);
  // Must come before the click, or the program could end before the next step looks at the waiting
  // page.
  HoldNextProgram();
  std::string started;
  page.steps = {
      [](Page& p) {
        EXPECT_EQ(TextOf(p.GetContentControl(kGenericAddress)), "10.0.0.3");
        // The blanks and the & are the point: a shell would take & as a command separator, while
        // here the text only splits at its blanks into [ubob] [smith] [&] [x].
        p.GetContentControl(kGenericUser)->SetWindowText("bob smith & x");
        ClickOn(p.GetContentControl(kGenericTest));
      },
      // The program is held: the page waits for it, dispatching messages.
      [](Page& p) {
        EXPECT_TRUE(p.IsWaitingForProgram());
        EXPECT_FALSE(p.GetButton(CDlgIpCamera::kOkId)->IsWindowEnabled());
        EXPECT_FALSE(p.GetButton(CDlgIpCamera::kCloseId)->IsWindowEnabled());
        EXPECT_FALSE(p.GetContentControl(kGenericTest)->IsWindowEnabled());
        // Only the pressed item is disabled; the other items stay usable during the wait.
        EXPECT_TRUE(p.GetContentControl(kGenericUser)->IsWindowEnabled());
        // Ending the page now would destroy the controls the wait enables
        // again afterwards.
        p.PostMessage(WM_COMMAND, IDCANCEL, 0);
        // Posted like the cancel before it, so both reach the page through the message loop that
        // runs during the wait, as real clicks would.
        p.PostMessage(WM_COMMAND, IDOK, 0);
        dvr::inject::PressKey(VK_ESCAPE);
      },
      [&](Page& p) {
        EXPECT_TRUE(p.IsWaitingForProgram());
        // A full item count shows that none of the three attempts to end the page tore down its
        // contents.
        EXPECT_EQ(p.GetItemCount(), CWebcamStringFile().ReadLayout(1).count);
        started = ReadHeldProgram();
      },
      [](Page& p) {
        // The program ends in its own time, so the step queues itself again until the wait is over
        // instead of relying on a delay.
        if (p.IsWaitingForProgram()) return p.RunAgainLater();
        EXPECT_TRUE(p.GetButton(CDlgIpCamera::kOkId)->IsWindowEnabled());
        EXPECT_TRUE(p.GetButton(CDlgIpCamera::kCloseId)->IsWindowEnabled());
        EXPECT_TRUE(p.GetContentControl(kGenericTest)->IsWindowEnabled());
        ClickOn(p.GetButton(CDlgIpCamera::kCloseId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_EQ(started, "IpCamTool [/test] [c2] [a10.0.0.3] [ubob] [smith] [&] [x]\n");
  // The user name was changed in its edit but not in the file: running a program uses the typed
  // values without storing them.
  EXPECT_EQ(FileText(), "[CameraEx3]\nKEY1=10.0.0.3\nKEY7=admin\n") << "close writes nothing";
}

TEST_F(IpCameraPage, OkWritesTheQueriedAndCodecItemsAndLeavesAListWithoutSelectionAlone) {
  struct Case {
    const char* name;
    int type;
    const char* file;
    int defaultCodec;
    void (*edit)(Page&);
    // The whole file after OK, with section and key names in lower case. Entries absent from the
    // input, such as key7 with admin, show that OK also writes the values items had when nothing
    // was stored for them.
    std::map<std::string, std::map<std::string, std::string>> expected;
  };
  const Case cases[] = {
      {"unmatched resolution kept, typed address and ticked sound written", 1,
       "[Camera1]\nWeb_Resolution=7\n[CameraEx1]\nAUDIO=0\n", 0,
       [](Page& p) {
         // The stored 7 matches no entry of the list, so nothing is selected. OK must then leave
         // the 7 in place and not write the -1 that stands for no selection.
         EXPECT_EQ(static_cast<CSkinCombo*>(p.GetContentControl(kGenericResolution))->GetCurSel(), -1);
         p.GetContentControl(kGenericAddress)->SetWindowText("10.1.1.1");
         ClickOn(p.GetContentControl(kGenericSound));
       },
       {{"camera1", {{"web_resolution", "7"}}},
        {"cameraex1", {{"audio", "1"}, {"key1", "10.1.1.1"}, {"key7", "admin"}, {"key8", ""}}}}},
      {"a chosen resolution goes to the camera's own section", 1, "[Camera1]\nWeb_Resolution=2\n", 0,
       [](Page& p) {
         auto* list = static_cast<CSkinCombo*>(p.GetContentControl(kGenericResolution));
         // The stored 2 comes up selected; choosing 1 then has to reach [Camera1], not the
         // [CameraEx1] section that holds the connection data.
         EXPECT_EQ(list->GetCurSel(), 2);
         list->SetCurSel(1);
       },
       {{"camera1", {{"web_resolution", "1"}}},
        {"cameraex1", {{"audio", "0"}, {"key1", ""}, {"key7", "admin"}, {"key8", ""}}}}},
      {"the type's default codec is shown and written", 8, "", 6,
       [](Page& p) {
         // The file is empty, so the list falls back to the codec given to SetDefaultCodec: 6
         // shows as MPEG-4 and OK stores it as output_format=6.
         auto* list = static_cast<CSkinCombo*>(p.GetContentControl(kMegaCodec));
         CString shown;
         list->GetLBText(list->GetCurSel(), shown);
         EXPECT_EQ(std::string(shown.GetString()), "MPEG-4");
       },
       {{"cameraex1",
         {{"audio", "0"}, {"key1", ""}, {"key2", "80"}, {"key7", "admin"}, {"key8", ""}, {"output_format", "6"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced for each case before the page is built, because the items take their values from
    // the file as they are made.
    PutFile(c.file);
    TestCamera camera(c.type);
    Page page;
    page.SetCameraRecord(&camera.record);
    page.SetChannel(0);
    page.SetDefaultCodec(c.defaultCodec);
    page.steps = {[&](Page& p) { c.edit(p); }, [](Page& p) { ClickOn(p.GetButton(CDlgIpCamera::kOkId)); }};
    EXPECT_EQ(page.DoModal(), IDOK);
    // Compares the complete contents, so a key written without need fails as surely as a missing
    // one.
    EXPECT_EQ(IniAsMap(FileText()), c.expected);
  }
}

TEST_F(IpCameraPage, TheSensorButtonOpensTheSubPageAndStartsNothing) {
  TestCamera camera(14);
  Scripted<RecordingSensorPage> page;
  page.SetCameraRecord(&camera.record);
  page.SetChannel(5);
  page.steps = {
      [](auto& p) { ClickOn(p.GetContentControl(kRemoteSensors)); },
      [](auto& p) {
        // This step runs after the sub-page call has returned, so it checks that the page enabled
        // its controls again.
        EXPECT_EQ(p.opened, 1);
        EXPECT_TRUE(p.GetButton(CDlgIpCamera::kOkId)->IsWindowEnabled());
        EXPECT_TRUE(p.GetContentControl(kRemoteSensors)->IsWindowEnabled());
        ClickOn(p.GetButton(CDlgIpCamera::kCloseId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_FALSE(page.buttonsEnabled) << "the page's buttons wait for the sub-page";
  EXPECT_FALSE(page.itemEnabled);
  EXPECT_EQ(StartedLog(), "");
}

TEST_F(IpCameraPage, TheSensorButtonOpensTheVsSensorPageOfThePagesCamera) {
  TestCamera camera(14);
  Page page;
  page.SetCameraRecord(&camera.record);
  page.SetChannel(5);
  // Set only when the real sub-page was found.
  bool seen = false;
  page.steps = {
      [](Page& p) { ClickOn(p.GetContentControl(kRemoteSensors)); },
      [&seen](Page& p) {
        // The steps go on running inside the sub-page's own modal loop. The cast gives null while
        // another window, such as the page itself, is active, and the step then tries again.
        auto* sensor = dynamic_cast<CDlgVsSensor*>(CWnd::FromHandle(::GetActiveWindow()));
        if (!sensor) return p.RunAgainLater();
        seen = true;
        sensor->EndDialog(IDCANCEL);
      },
      [](Page& p) {
        // The close click has to wait until the sub-page is gone, since the page's buttons stay
        // disabled until then.
        if (dynamic_cast<CDlgVsSensor*>(CWnd::FromHandle(::GetActiveWindow()))) return p.RunAgainLater();
        ClickOn(p.GetButton(CDlgIpCamera::kCloseId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_TRUE(seen);
  EXPECT_EQ(StartedLog(), "");
}

TEST_F(IpCameraPage, EveryShippedLayoutBuildsAllItsControlsInsideThePageAboveItsButtons) {
  const CWebcamStringFile file;
  for (int type : {1, 4, 8, 14, 19, 22, 50}) {
    SCOPED_TRACE(type);
    const int count = file.ReadLayout(type).count;
    // Without this an empty layout would pass, as the loop over the items would check nothing.
    ASSERT_GT(count, 0);
    TestCamera camera(type);
    Page page;
    page.SetCameraRecord(&camera.record);
    page.steps = {[&](Page& p) {
      ASSERT_EQ(p.GetItemCount(), count);
      CRect client;
      p.GetClientRect(&client);
      const int buttonsTop = ClientRectOf(&p, p.GetButton(CDlgIpCamera::kOkId)).top;
      EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kCloseId)).top, buttonsTop);
      EXPECT_LE(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kCloseId)).bottom, client.bottom);
      for (int i = 0; i < count; ++i) {
        CWnd* control = p.GetContentControl(i);
        ASSERT_NE(control, nullptr) << i;
        const CRect r = ClientRectOf(&p, control);
        EXPECT_GE(r.left, 0) << i;
        EXPECT_LE(r.right, client.right) << i;
        // A list's rectangle holds its drop-down; its field is 24 high.
        if (p.GetItem(i)->GetKind() != kContentList) {
          EXPECT_LE(r.bottom, buttonsTop) << i;
        }
      }
      dvr::inject::PressKey(VK_ESCAPE);
    }};
    EXPECT_EQ(page.DoModal(), IDCANCEL);
  }
}

TEST_F(IpCameraPage, ARecordWithoutConnectionDataGetsOneAndATypeWithoutLayoutShowsTheEmptyPage) {
  TestCamera camera(3);  // the shipped file names no type 3
  ASSERT_EQ(camera.record.pCameraEx, nullptr);
  Page page;
  page.SetCameraRecord(&camera.record);
  // The record gets its connection data from SetCameraRecord itself, before the page is shown.
  ASSERT_NE(camera.record.pCameraEx, nullptr);
  EXPECT_EQ(camera.record.pCameraEx->KEY1[0], '\0');
  page.steps = {[](Page& p) {
    EXPECT_EQ(p.GetItemCount(), 0);
    CRect window;
    p.GetWindowRect(&window);
    // With no items to size it, the page keeps a fixed 296 by 213. Both buttons are 80 by 28 with
    // a gap of 2, close on the right.
    EXPECT_EQ(window.Width(), 296);
    EXPECT_EQ(window.Height(), 213);
    EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kCloseId)), CRect(205, 177, 285, 205));
    EXPECT_EQ(ClientRectOf(&p, p.GetButton(CDlgIpCamera::kOkId)), CRect(123, 177, 203, 205));
    dvr::inject::PressKey(VK_ESCAPE);
  }};
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_EQ(FileText(), "");
}

TEST_F(IpCameraPage, CommandLineSteps) {
  // Never shown: expanding the channel needs only the index, and the other two steps are static.
  CDlgIpCamera page;
  page.SetChannel(2);
  // Both complete tokens are replaced; the last one lacks its closing $ and stays as text.
  EXPECT_EQ(page.ExpandChannel("c$CHANNEL$ x$CHANNEL$$CHANNEL"), "c2 x2$CHANNEL");

  // Fixes what $CURDIR$ stands for. A root folder ends in a backslash, which is dropped, so the
  // first row gives C:\a.exe and not C:\\a.exe.
  ASSERT_TRUE(SetCurrentDirectory("C:\\"));
  struct Dir {
    const char* line;
    const char* expanded;
  };
  // In the third row $SYSDIR$ wins although it comes last in the line, and the text before it
  // goes, other tokens included. $CUR is no token, so the last row is unchanged.
  for (const Dir d : {Dir{"$CURDIR$\\a.exe p", "C:\\a.exe p"}, Dir{"x $WINDIR$\\b.exe", "C:\\Windows\\b.exe"},
                      Dir{"$CURDIR$\\a $WINDIR$\\b $SYSDIR$\\c.exe", "C:\\Windows\\System32\\c.exe"},
                      Dir{"plain.exe $CUR", "plain.exe $CUR"}}) {
    EXPECT_EQ(CDlgIpCamera::ExpandDirTokens(d.line), d.expanded) << d.line;
  }

  struct Split {
    const char* line;
    const char* program;
    const char* parameters;
  };
  // The blank in Program Files does not split the first row, because the first '.' decides where
  // the program ends. Tool.ex has only two characters after it, so the program is the whole line.
  // In Tool.exe/x y the program ends after exe, and /x is lost because the parameters start at the
  // next blank.
  for (const Split s : {Split{"C:\\Program Files\\DVR\\Tool.exe /t c2", "C:\\Program Files\\DVR\\Tool.exe", " /t c2"},
                        Split{"Tool.exe", "Tool.exe", ""}, Split{"Tool.ex", "Tool.ex", ""},
                        Split{"Tool.exe/x y", "Tool.exe", " y"}, Split{"Tool u1 2", "Tool", " u1 2"},
                        Split{"Tool", "Tool", ""}}) {
    std::string program;
    std::string parameters;
    CDlgIpCamera::SplitProgramLine(s.line, &program, &parameters);
    EXPECT_EQ(program, s.program) << s.line;
    EXPECT_EQ(parameters, s.parameters) << s.line;
  }
}

}  // namespace dlg_ip_camera_test_local
}  // namespace
}  // namespace corvane::camera::testing
