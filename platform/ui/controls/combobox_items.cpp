// Combo boxes: the CB_ messages, handed to the list and the field.
#include <algorithm>

#include "platform/ui/controls/combobox_state.h"

namespace dvr::ctl {
namespace {

// Answers a combo box's CB_ messages, mostly by sending the matching LB_ message to its list
// window, which holds the items and the selection. ComboMessages is the entry point; where a
// message may change the selected item, the list is changed first and UpdateField then copies the
// result into the field. Heights and the dropped width belong to the combo box itself and are kept
// in ComboState. LB_ERR and CB_ERR are both -1, so list results can be returned as they are.
LRESULT ToList(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(s.list, message, wParam, lParam);
}

// The list has already handled its message when this runs, because the argument is evaluated
// before the call. A failure passes through too, with the field refreshed from whatever the list
// now has selected.
LRESULT Select(ComboState& s, LRESULT index) {
  UpdateField(s);
  return index;
}

}  // namespace

ComboState* ComboOf(HWND combo) { return StateOf<ComboState>(combo); }

// The low two bits hold the kind, so CBS_DROPDOWNLIST | CBS_SORT, 0x0103, gives 3.
UINT ComboKind(HWND combo) { return StyleOf(combo) & 3u; }

// Reads the list's state directly; a list without state counts as no selection, -1.
int ComboSelection(const ComboState& s) {
  ListState* list = ListOf(s.list);
  return list ? list->selection : -1;
}

// A height set by CB_SETITEMHEIGHT wins over the font's. The 6 added here is taken off again by
// CB_GETITEMHEIGHT, so the two must change together: an item height of 20 makes a field of 26.
int FieldHeight(ComboState& s) {
  int item = s.fieldItemHeight ? s.fieldItemHeight : FontHeight(FontOf(s)) + 2;
  return item + 6;
}

RECT ButtonRect(ComboState& s) {
  RECT client = ClientRect(s.hwnd);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  // In client coordinates, one pixel inside the field's edges; a field 26 high gives a button from
  // 1 to 25.
  return RECT{client.right - 1 - width, client.top + 1, client.right - 1, client.top + FieldHeight(s) - 1};
}

void UpdateField(ComboState& s) {
  HWND hwnd = s.hwnd;
  if (s.edit) {
    int index = ComboSelection(s);
    std::string text;
    if (index >= 0) {
      LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
      // One extra byte takes the terminating null that LB_GETTEXT writes, and it is trimmed
      // afterwards: "Camera 3" needs 9, then shrinks to 8. An error length of -1 is treated as 0.
      text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1);
      SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    }
    s.settingEdit = true;
    SetWindowText(s.edit, text.c_str());
    // Setting the text sends messages that can run other code, so the state is looked up again
    // from the saved handle before it is touched.
    if (auto* st = ComboOf(hwnd)) {
      st->settingEdit = false;
      // Selects the whole text, so the next typed character replaces it.
      SendMessage(st->edit, EM_SETSEL, 0, -1);
    }
  }
  Redraw(hwnd, false);
}

LRESULT ComboMessages(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
      return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
      return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Compared before the deletion, which can change the selection. Deleting another item leaves
      // the field's text as it is.
      bool wasSelected = static_cast<int>(wParam) == ComboSelection(s);
      LRESULT r = ToList(s, LB_DELETESTRING, wParam, lParam);
      if (wasSelected) UpdateField(s);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(s, LB_RESETCONTENT, 0, 0);
      UpdateField(s);
      return CB_OKAY;
    case CB_GETCOUNT:
      return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
      return ComboSelection(s);
    case CB_SETCURSEL:
      return Select(s, ToList(s, LB_SETCURSEL, wParam, 0));
    case CB_SELECTSTRING:
      return Select(s, ToList(s, LB_SELECTSTRING, wParam, lParam));
    case CB_FINDSTRING:
      return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETLBTEXT:
      return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_SETITEMDATA:
      return ToList(s, LB_SETITEMDATA, wParam, lParam) == LB_ERR ? CB_ERR : TRUE;
    case CB_GETITEMDATA:
      return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
      return ToList(s, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
      return ToList(s, LB_SETTOPINDEX, wParam, 0);
    case CB_SETHORIZONTALEXTENT:
      ToList(s, LB_SETHORIZONTALEXTENT, wParam, 0);
      return 0;
    case CB_GETHORIZONTALEXTENT:
      return ToList(s, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETITEMHEIGHT: {
      int height = static_cast<int>(lParam);
      // The 1 to 255 range holds for list items and the field alike.
      if (height <= 0 || height > 255) return CB_ERR;
      // Index -1 means the selection field; other indexes are the list's business.
      if (static_cast<int>(wParam) != -1) return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
      s.fieldItemHeight = height;
      RECT rect{};
      GetWindowRect(s.hwnd, &rect);
      // A simple combo box's window also contains its list, so it keeps its height; the other
      // kinds are resized to the field alone.
      if (ComboKind(s.hwnd) != CBS_SIMPLE) {
        SetWindowPos(s.hwnd, HWND(), 0, 0, rect.right - rect.left, FieldHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // Sent for every kind, so a simple combo box, whose window was not resized, also gets the
      // message.
      SendMessage(s.hwnd, WM_SIZE, 0, 0);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return FieldHeight(s) - 6;
      return ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_GETDROPPEDSTATE:
      return s.dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
      s.droppedWidth = static_cast<int>(wParam);
      // The requested width is stored as given, but the answer is never below the client width: in
      // a box 120 wide, 80 answers 120 and 250 answers 250.
      return std::max<LRESULT>(s.droppedWidth, ClientRect(s.hwnd).right);
    case CB_GETDROPPEDWIDTH:
      return std::max<LRESULT>(s.droppedWidth, ClientRect(s.hwnd).right);
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = DroppedListRect(s);
      return TRUE;
    case CB_LIMITTEXT:
      // Without an edit field, as in a CBS_DROPDOWNLIST, the edit messages fail with CB_ERR.
      if (!s.edit) return CB_ERR;
      SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!s.edit) return CB_ERR;
      return SendMessage(s.edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      // The start is in the low word and the end in the high word. Going through SHORT keeps the
      // sign, so 0xFFFF arrives as -1, the edit control's mark for the end of the text, and not as
      // 65535.
      SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                  static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      return TRUE;
  }
  return CB_ERR;
}

}  // namespace dvr::ctl
