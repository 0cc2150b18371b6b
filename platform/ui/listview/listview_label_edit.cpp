// The list view's in-place editor of a row's label.
#include <string>

#include "platform/ui/listview/listview_state.h"

namespace dvr::lv {
namespace {

LRESULT Notify(State& s, UINT code, int row, LPSTR text) {
  NMLVDISPINFO info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = row;
  info.item.pszText = text;
  if (row >= 0 && row < static_cast<int>(s.rows.size())) info.item.lParam = s.rows[row].data;
  return ctl::Notify(s.hwnd, &info.hdr, code);
}

LRESULT CALLBACK LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  State* s = Of(GetParent(edit));
  if (!s || s->labelEdit != edit) return DefWindowProc(edit, message, wParam, lParam);
  const WNDPROC own = s->labelEditProc;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        EndLabelEdit(*s, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      // The editor goes with its focus.
      EndLabelEdit(*s, true);
      return 0;
    default: break;
  }
  return CallWindowProc(own, edit, message, wParam, lParam);
}

}  // namespace

LRESULT EditLabel(State& s, int row) {
  if (!(ctl::StyleOf(s.hwnd) & LVS_EDITLABELS) || row < 0 || row >= static_cast<int>(s.rows.size())) return 0;
  if (s.labelEdit) EndLabelEdit(s, true);
  if (Notify(s, LVN_BEGINLABELEDIT, row, nullptr) != 0 || !IsWindow(s.hwnd)) return 0;
  if (row >= static_cast<int>(s.rows.size())) return 0;
  EnsureVisible(s, row);
  RECT r = RowRect(s, row);
  int left = 0;
  int right = 0;
  if (ColumnSpan(s, 0, &left, &right)) {
    r.left = left;
    r.right = right;
  }
  const std::string text = s.rows[row].texts.empty() ? std::string() : s.rows[row].texts[0];
  HWND edit = CreateWindowEx(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left,
                             r.top, r.right - r.left, r.bottom - r.top, s.hwnd, HMENU(), HINSTANCE(), nullptr);
  if (!edit) return 0;
  SendMessage(edit, WM_SETFONT, SendMessage(s.hwnd, WM_GETFONT, 0, 0), FALSE);
  s.labelRow = row;
  s.labelEdit = edit;
  s.labelEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc)));
  SendMessage(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  return static_cast<LRESULT>(static_cast<std::uint32_t>(edit));
}

void EndLabelEdit(State& s, bool take) {
  HWND edit = s.labelEdit;
  if (!edit) return;
  const int row = s.labelRow;
  std::string text(static_cast<std::size_t>(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessage(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  // Cleared before the editor goes: destroying it takes its focus, which
  // must not end the edit a second time.
  s.labelEdit = HWND();
  s.labelRow = -1;
  // Its own procedure again, which frees what the editor holds.
  SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.labelEditProc));
  DestroyWindow(edit);
  if (!IsWindow(s.hwnd)) return;
  const LRESULT accepted = Notify(s, LVN_ENDLABELEDIT, row, take ? text.data() : nullptr);
  if (take && accepted && IsWindow(s.hwnd) && row >= 0 && row < static_cast<int>(s.rows.size())) {
    if (s.rows[row].texts.empty()) s.rows[row].texts.resize(1);
    s.rows[row].texts[0] = text;
    ctl::Redraw(s.hwnd);
  }
}

}  // namespace dvr::lv
