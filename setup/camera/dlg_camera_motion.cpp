// The camera page's motion areas and masks in the preview (view 3): the
// shown camera's areas handed to the preview and taken back into its
// record, the compare mode, the area and mask editing, and the motion test
// (the board's record to the board or the recorder; an IP camera's pictures
// through the detector). The preview worker's news enables these controls.
#include "setup/camera/dlg_camera_motion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/motion_info_record.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera {
namespace {

// Motion-test controls that stay still while a test runs.
constexpr UINT kAreaControls[] = {camera_ids::kEditAreas, camera_ids::kWholeArea, camera_ids::kClearAreas,
                                  camera_ids::kMaskEditing, camera_ids::kAreaAction};

// The picture a camera's motion areas are given in; the preview's window
// when the record names none.
SIZE MotionBase(const CAMERAREC& cam, const CRect& client) {
  // Both sides must be positive. If either is missing, the whole stored size is ignored and the
  // client size is used, so the areas scale one to one.
  if (cam.MD_Base[0] > 0 && cam.MD_Base[1] > 0) return {cam.MD_Base[0], cam.MD_Base[1]};
  return {client.Width(), client.Height()};
}

// Rounds to the nearest whole number, halves away from zero, and works in double so the product
// cannot overflow. A `from` of zero or less returns the value unscaled instead of dividing by it.
// Rounding loses detail: 101 scaled from 704 to 352 is 50.5 and becomes 51, which scales back to
// 102.
LONG Scale(long value, long from, long to) {
  return static_cast<LONG>(from > 0 ? std::lround(static_cast<double>(value) * to / from) : value);
}

RECT ScaleArea(const RECT& r, SIZE from, SIZE to) {
  return {Scale(r.left, from.cx, to.cx), Scale(r.top, from.cy, to.cy), Scale(r.right, from.cx, to.cx),
          Scale(r.bottom, from.cy, to.cy)};
}

// An empty list stands both for no areas and for a negative count or result; a caller that must
// tell them apart checks GetMotionRectCount itself, as AreasInBase does.
std::vector<RECT> PreviewMotionRects(const CPreviewWnd& preview) {
  RECT rects[kMaxMotionAreas];
  const int got = preview.GetMotionRectCount() > 0 ? preview.GetMotionRects(kMaxMotionAreas, rects, 0) : 0;
  return std::vector<RECT>(rects, rects + std::max(got, 0));
}

// The four-iterator form of std::equal also compares the lengths, so an added or removed area
// makes the lists differ. Order counts too.
bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

// The preview, the shown camera's record and the two sizes its motion
// areas scale between: the preview's client area and the picture the
// areas are stored for. Empty without a preview or a shown camera.
struct MotionScale {
  CPreviewWnd* preview;
  CAMERAREC* cam;
  SIZE view;
  SIZE base;
};
std::optional<MotionScale> ShownMotionScale(CPreviewWnd* window, const preview::CameraSelection& sel) {
  // `cam` in the result points into the selection's own array, so writing through it changes the
  // page's record. The bounds check here is what lets callers use it unchecked.
  if (!window || !sel.cameras || sel.current < 0 || sel.current >= sel.count) return std::nullopt;
  CAMERAREC& cam = sel.cameras[sel.current];
  CRect client;
  window->GetClientRect(&client);
  return MotionScale{window, &cam, {client.Width(), client.Height()}, MotionBase(cam, client)};
}

constexpr DWORD kSelectionSettleMs = 100;

}  // namespace

// `index` must be a valid camera and already be the selection's current one: the detector and
// masks are taken from `index`, but GiveAreas reads sel_.current.
void CameraMotion::ShowCamera(int index) {
  auto* test = ui_.As<CButton>(camera_ids::kMotionTest);
  if (!test) return;
  CPreviewWnd* preview = ui_.Preview();
  const CAMERAREC& cam = sel_.cameras[index];
  test->SetCheck(BST_UNCHECKED);
  // A picture the preview is drawing of the old camera ends first.
  Sleep(kSelectionSettleMs);
  if (!IsBoardCameraType(cam.TYPE) && preview) {
    sources_.Sink().SetAnalyseMotion(false);
    preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
    preview->SetDisplayFlag(kPreviewMotionRegions, FALSE);
  }
  if (!preview) return;
  CMotionDetector* detector = sources_.Sink().Detector(preview);
  preview->SetDetector(detector);
  detector->SetSettings(&sel_.cameras[index]);
  // Also renews the snapshot in givenRects_, so the new camera's areas count as untouched until
  // somebody draws.
  GiveAreas(cam.MD_Compare);
  std::vector<RECT> masks;
  // Masks are handed over in the coordinates they are stored in, and TakeBackAreas copies them
  // back the same way; only motion areas are scaled through MD_Base. The clamp keeps a bad count
  // in the record from reading past MASK_POS.
  for (int i = 0; i < std::clamp(cam.MASK_RCount, 0, kMaxMaskAreas); ++i) {
    masks.push_back({cam.MASK_POS[i].left, cam.MASK_POS[i].top, cam.MASK_POS[i].right, cam.MASK_POS[i].bottom});
  }
  RECT drawn[CPreviewWnd::kDrawnMaskRects] = {};
  for (int i = 0; i < std::clamp(cam.MASK_Count, 0, kMaxMaskRects); ++i) {
    drawn[i] = {cam.Mask_Rect[i].left, cam.Mask_Rect[i].top, cam.Mask_Rect[i].right, cam.Mask_Rect[i].bottom};
  }
  preview->SetMaskArea(cam.MASK_Count, drawn, static_cast<int>(masks.size()), masks.data(), TRUE);
}

// Scales from the stored picture to the window. With a base of 704x480 and a client area of
// 352x240, the area 100,40,300,200 is given as 50,20,150,100.
void CameraMotion::GiveAreas(BOOL whole) {
  const std::optional<MotionScale> m = ShownMotionScale(ui_.Preview(), sel_);
  if (!m) return;
  std::vector<RECT> areas;
  for (int i = 0; i < std::clamp(m->cam->MD_Count, 0, kMaxMotionAreas); ++i) {
    const RECTAREA& a = m->cam->MD_POS[i];
    areas.push_back(ScaleArea({a.left, a.top, a.right, a.bottom}, m->base, m->view));
  }
  m->preview->SetMotionRegions(whole, static_cast<int>(areas.size()), areas.data(), TRUE);
  // Read back from the preview instead of keeping `areas`, so that any change the preview makes
  // while storing them is not later mistaken for the user's drawing.
  givenRects_ = PreviewMotionRects(*m->preview);
  // Ties the snapshot to one camera; another camera's areas must not pass as untouched because the
  // rectangles happen to match.
  givenCamera_ = sel_.current;
}

int CameraMotion::AreasInBase(RECTAREA* out, int max) {
  const std::optional<MotionScale> m = ShownMotionScale(ui_.Preview(), sel_);
  // -1 means nothing could be read, while 0 is a real answer: every area was removed.
  // TakeBackAreas relies on the difference, keeping the stored count for -1 and storing an empty
  // list for 0.
  if (!m || m->preview->GetMotionRectCount() < 0) return -1;
  const CAMERAREC& cam = *m->cam;
  const std::vector<RECT> held = PreviewMotionRects(*m->preview);
  // Without this test, each save of an unedited camera could shift its areas by the rounding in
  // Scale, for example from 101 to 102 with a window half the base's width.
  if (givenCamera_ == sel_.current && SameRects(held, givenRects_)) {
    // Nothing drawn: the stored areas exactly, not their round trip.
    const int count = std::min(std::clamp(cam.MD_Count, 0, kMaxMotionAreas), max);
    std::copy(cam.MD_POS, cam.MD_POS + count, out);
    return count;
  }
  const int count = std::min(static_cast<int>(held.size()), max);
  for (int i = 0; i < count; ++i) {
    const RECT r = ScaleArea(held[i], m->view, m->base);
    out[i] = {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
              static_cast<int32_t>(r.bottom)};
  }
  return count;
}

void CameraMotion::TakeBackAreas() {
  const std::optional<MotionScale> m = ShownMotionScale(ui_.Preview(), sel_);
  if (!m) return;
  CPreviewWnd* preview = m->preview;
  CAMERAREC& cam = *m->cam;
  // The areas stay in the picture they were stored for; a record without
  // one takes the preview's.
  cam.MD_Base[0] = m->base.cx;
  // If the record had no base, m->base is the client size, so AreasInBase scales by one and the
  // coordinates it returns fit the base just written.
  cam.MD_Base[1] = m->base.cy;
  RECTAREA areas[kMaxMotionAreas];
  const int areaCount = AreasInBase(areas, kMaxMotionAreas);
  // Only the areas mode updates the count; in whole-picture mode the stored count stays for when
  // the user switches back.
  if (areaCount >= 0 && cam.MD_Compare == 0) cam.MD_Count = areaCount;
  if (cam.MD_Count > 0 && areaCount > 0) std::copy(areas, areas + areaCount, cam.MD_POS);
  // The motion areas are already stored by now, so returning here skips only the masks. Zeroing
  // the counts is enough to drop them, since readers go by the counts.
  if (preview->GetMaskRectCount() < 1) {
    cam.MASK_RCount = 0;
    cam.MASK_Count = 0;
    return;
  }
  RECT masks[kMaxMaskAreas];
  RECT drawn[CPreviewWnd::kDrawnMaskRects];
  int drawnCount = 0;
  const int got = preview->GetMaskRects(kMaxMaskAreas, masks, &drawnCount, drawn);
  // A failed read leaves the stored masks as they were.
  if (got < 0) return;
  cam.MASK_RCount = got;
  for (int i = 0; i < got; ++i) cam.MASK_POS[i] = {masks[i].left, masks[i].top, masks[i].right, masks[i].bottom};
  cam.MASK_Count = std::clamp(drawnCount, 0, kMaxMaskRects);
  for (int i = 0; i < cam.MASK_Count; ++i) {
    cam.Mask_Rect[i] = {drawn[i].left, drawn[i].top, drawn[i].right, drawn[i].bottom};
  }
}

// A disabled radio means the mode is locked, as during a motion test, without video or in mode 3,
// and the call then changes nothing.
void CameraMotion::SetCompareMode(int mode) {
  CPreviewWnd* preview = ui_.Preview();
  CWnd* whole = ui_.Get(camera_ids::kCompareWhole);
  if (!preview || (whole && !whole->IsWindowEnabled())) return;
  if (mode == kCompareWholePicture) {
    // Must run before MD_Compare is written below: TakeBackAreas stores the area count only while
    // the record still says areas mode, so a later call would lose a change in the number of
    // areas.
    TakeBackAreas();
    ui_.SetCheck(camera_ids::kEditAreas, FALSE);
    ui_.Enable(camera_ids::kEditAreas, FALSE);
    preview->SetDisplayFlag(kPreviewEditing, FALSE);
  } else {
    ui_.SetCheck(camera_ids::kEditAreas, FALSE);
    ui_.Enable(camera_ids::kEditAreas, TRUE);
  }
  ui_.Enable(camera_ids::kWholeArea, mode == kCompareInAreas);
  ui_.Enable(camera_ids::kClearAreas, mode == kCompareInAreas);
  ui_.SetCheck(camera_ids::kMaskEditing, FALSE);
  ui_.SetCheck(camera_ids::kCompareWhole, mode == kCompareWholePicture);
  ui_.SetCheck(camera_ids::kCompareAreas, mode == kCompareInAreas);
  ShownCamera(sel_)->MD_Compare = mode;
  preview->SetDisplayFlag(kPreviewMotionRegions, mode == kCompareInAreas);
  preview->Invalidate(FALSE);
}

void CameraMotion::OnEditAreas() {
  CPreviewWnd* preview = ui_.Preview();
  if (!preview) return;
  const BOOL on = ui_.IsChecked(camera_ids::kEditAreas);
  // The preview has one edit mode: 1 for areas, 2 for masks, 0 for none. Ticking this box
  // therefore unticks mask editing, and OnMaskEditing does the reverse. The detector is set to the
  // window's size here, not to that of the last picture.
  if (CMotionDetector* detector = sources_.Sink().GetDetector(); on && detector) {
    CRect client;
    preview->GetClientRect(&client);
    detector->Configure(0, host_.ImageFormat(), client.Width(), client.Height(), &client);
    ui_.SetCheck(camera_ids::kMaskEditing, FALSE);
  }
  preview->SetEditMode(on ? 1 : 0);
  preview->SetDisplayFlag(kPreviewEditing, on);
}

void CameraMotion::UpdateControls() {
  const BOOL testing = ui_.IsChecked(camera_ids::kMotionTest);
  for (UINT id : kAreaControls) ui_.Enable(id, !testing);
  const BOOL compare = !testing && theApp.m_nProgramMode != kModeCalledSetup;
  ui_.Enable(camera_ids::kCompareWhole, compare);
  ui_.Enable(camera_ids::kCompareAreas, compare);
  for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
    if (auto* slider = static_cast<CSkinSlider*>(ui_.Get(id))) ui_.SetSlider(id, slider->GetPos());
  }
}

// Builds the record from the controls and the preview, so a test uses the present slider positions
// and drawn areas even before they are saved. `width` and `height` are the stored base size, which
// the areas must agree with.
int CameraMotion::SendBoardMotionTest(int camera, int width, int height) {
  CPreviewWnd* preview = ui_.Preview();
  if (!preview) return 0;
  MotionInfoRecord record;
  record.SetCamera(camera);
  // The sliders run opposite to the values sent: position 30 is sent as 70.
  if (auto* slider = ui_.As<CSkinSlider>(camera_ids::kSensitivity)) record.SetSensitivity(100 - slider->GetPos());
  if (auto* slider = ui_.As<CSkinSlider>(camera_ids::kPercent)) record.SetPercent(100 - slider->GetPos());
  if (ui_.IsChecked(camera_ids::kMotionTest)) {
    preview->SetDisplayFlag(kPreviewMotionTest, TRUE);
    sources_.Sink().SetBoardMotionTest(TRUE);
    record.SetTest(TRUE);
    if (ui_.IsChecked(camera_ids::kCompareWhole)) {
      record.SetWholePicture(TRUE);
    } else {
      record.SetSize(width, height);
      // In the picture of the size sent, as the stored areas are.
      RECTAREA inBase[MotionInfoRecord::kMaxAreas];
      const int got = AreasInBase(inBase, MotionInfoRecord::kMaxAreas);
      RECT areas[MotionInfoRecord::kMaxAreas];
      // When AreasInBase returns -1 the loop does not run, and the record is sent with no areas.
      for (int i = 0; i < got; ++i) areas[i] = {inBase[i].left, inBase[i].top, inBase[i].right, inBase[i].bottom};
      record.SetAreas(areas, std::max(got, 0));
    }
  } else {
    preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
    preview->Invalidate(FALSE);
    sources_.Sink().SetBoardMotionTest(FALSE);
    record.SetTest(FALSE);
    record.SetWholePicture(TRUE);
  }
  if (theApp.m_nProgramMode == kModeCalledSetup) {
    if (theApp.m_hCallerWnd) {
      // The record lives on this stack frame. SendMessage returns only after the receiver has
      // handled it, so the pointer stays valid; a posted message would outlive it.
      COPYDATASTRUCT copy{MotionInfoRecord::kCopyDataKind, MotionInfoRecord::kSize, record.Bytes()};
      ::SendMessage(theApp.m_hCallerWnd, WM_COPYDATA, static_cast<WPARAM>(host_.PageWindow()),
                    reinterpret_cast<LPARAM>(&copy));
    }
  } else {
    sources_.Board().SetMotionInfo(record.Bytes());
  }
  return 1;
}

void CameraMotion::ConfigureDetectorForPicture() {
  CPreviewWnd* preview = ui_.Preview();
  CMotionDetector* detector = sources_.Sink().GetDetector();
  if (!detector || !preview) return;
  CRect client;
  preview->GetClientRect(&client);
  int width, height;
  sources_.Sink().LastSize(&width, &height);  // the pictures' threads set it
  // Each side falls back on its own to the window's, as when no picture has arrived yet and the
  // last size is zero.
  if (width <= 0) width = client.Width();
  if (height <= 0) height = client.Height();
  detector->Configure(0, host_.ImageFormat(), width, height, &client);
}

int CameraMotion::OnMotionTest() {
  CPreviewWnd* preview = ui_.Preview();
  CAMERAREC* cam = ShownCamera(sel_);
  if (!preview || !cam) return 0;
  UpdateControls();
  const BOOL on = ui_.IsChecked(camera_ids::kMotionTest);
  // The test takes one of two paths: for a board camera a record is sent out and the analysis
  // happens elsewhere; for an IP camera the detector here is prepared and the sink analyses the
  // pictures.
  if (!IsIpCameraShown(sel_)) {
    SendBoardMotionTest(sel_.current, cam->MD_Base[0], cam->MD_Base[1]);
  } else {
    if (!on) {
      preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
    } else {
      if (ui_.IsChecked(camera_ids::kCompareWhole)) GiveAreas(cam->MD_Compare);
      OnShowMasks();
      ConfigureDetectorForPicture();
      if (CMotionDetector* detector = sources_.Sink().GetDetector()) {
        // These are the record's areas in base coordinates, not the preview's scaled ones, so the
        // detector works with what was last stored.
        std::vector<RECTAREA> areas(cam->MD_POS, cam->MD_POS + std::clamp(cam->MD_Count, 0, kMaxMotionAreas));
        detector->BuildMask(cam->MD_Compare == 1, static_cast<int>(areas.size()), areas.data());
      }
      preview->SetDisplayFlag(kPreviewMotionTest, TRUE);
    }
    // Switched on last, once the detector is configured and its mask built, because pictures
    // arrive on other threads and could otherwise be analysed half prepared.
    sources_.Sink().SetAnalyseMotion(on != FALSE);
    ui_.Enable(camera_ids::kCompareAreas, !on);
  }
  // The area outlines are hidden during a test. The edit box is only disabled meanwhile and keeps
  // its tick, so editing resumes when the test ends.
  if (on) {
    preview->SetDisplayFlag(kPreviewMotionRegions, FALSE);
  } else if (ui_.IsChecked(camera_ids::kEditAreas)) {
    preview->SetDisplayFlag(kPreviewEditing, TRUE);
  }
  if (ui_.IsChecked(camera_ids::kMaskEditing)) ui_.SetCheck(camera_ids::kMaskEditing, FALSE);
  preview->Invalidate(FALSE);
  return 1;
}

void CameraMotion::OnShowMasks() {
  if (CPreviewWnd* preview = ui_.Preview()) {
    preview->SetDisplayFlag(kPreviewMaskRegion, ui_.IsChecked(camera_ids::kShowMasks));
    preview->Invalidate(FALSE);
  }
}

void CameraMotion::OnMaskEditing() {
  CPreviewWnd* preview = ui_.Preview();
  if (!preview) return;
  if (ui_.IsChecked(camera_ids::kMaskEditing)) {
    ConfigureDetectorForPicture();
    preview->SetEditMode(2);
    preview->SetDisplayFlag(kPreviewEditing, TRUE);
    ui_.SetCheck(camera_ids::kEditAreas, FALSE);
  } else {
    preview->SetEditMode(0);
    preview->SetDisplayFlag(kPreviewEditing, FALSE);
  }
  preview->Invalidate(FALSE);
}

void CameraMotion::ApplyWorkerState(BOOL noVideo) {
  const BOOL pictures = !noVideo;
  CPreviewWnd* preview = ui_.Preview();
  // During a test the other controls stay as UpdateControls locked them; only the test box itself
  // follows the video.
  if (ui_.IsChecked(camera_ids::kMotionTest)) {
    ui_.Enable(camera_ids::kMotionTest, pictures);
    return;
  }
  for (UINT id : {camera_ids::kMaskErase, camera_ids::kMaskEditing, camera_ids::kAreaAction, camera_ids::kShowMasks}) {
    ui_.Enable(id, pictures);
  }
  // Started by the recorder, the page leaves the compare mode as it is.
  const BOOL compare = pictures && theApp.m_nProgramMode != kModeCalledSetup;
  ui_.Enable(camera_ids::kCompareWhole, compare);
  ui_.Enable(camera_ids::kCompareAreas, compare);
  // Runs the handler again so that the detector is configured for the size of the pictures now
  // coming.
  if (ui_.IsChecked(camera_ids::kMaskEditing)) OnMaskEditing();
  if (pictures) {
    if (ui_.IsChecked(camera_ids::kCompareWhole)) {
      ui_.Enable(camera_ids::kClearAreas, FALSE);
      ui_.Enable(camera_ids::kEditAreas, FALSE);
    } else {
      ui_.Enable(camera_ids::kClearAreas, TRUE);
      ui_.Enable(camera_ids::kEditAreas, FALSE);
      if (ui_.IsChecked(camera_ids::kEditAreas) && preview) preview->SetDisplayFlag(kPreviewEditing, TRUE);
      ui_.Enable(camera_ids::kEditAreas, TRUE);
    }
  } else {
    ui_.Enable(camera_ids::kClearAreas, FALSE);
    // Losing the video ends area editing for good: the tick is removed, so returning pictures
    // enable the box but do not resume editing.
    ui_.SetCheck(camera_ids::kEditAreas, FALSE);
    ui_.Enable(camera_ids::kEditAreas, FALSE);
    if (preview) preview->SetDisplayFlag(kPreviewEditing, FALSE);
  }
  ui_.Enable(camera_ids::kMotionTest, pictures);
}

void CameraMotion::OnClearMasks() {
  if (CPreviewWnd* preview = ui_.Preview()) preview->ClearMaskArea();
}

void CameraMotion::OnWholeArea() {
  // Changes the preview only. The record follows at the next TakeBackAreas, which sees that the
  // areas no longer match the snapshot.
  if (CPreviewWnd* preview = ui_.Preview()) preview->SetMotionRegions(TRUE, 0, nullptr, TRUE);
}

void CameraMotion::OnClearAreas() {
  if (CPreviewWnd* preview = ui_.Preview()) preview->ClearMotionRegions();
}

}  // namespace corvane::camera
