// tooltips_class32: tools, relayed mouse messages, delays and the tip.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

// Shows a small text window some time after the pointer enters a tool, and hides it after a while
// or on a button press. Relay gets the mouse messages, finds the tool, makes it the current one
// and starts the show timer. When that fires, Show measures the text, places the window and starts
// the pop timer, which ends in Pop. The current tool is an index into the tool list, so removing a
// tool has to correct it.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;

// The pair of hwnd and id identifies a tool, and hwnd receives its notifications. With
// TTF_IDISHWND the id is the tool's window and that whole window counts; otherwise rect, in client
// coordinates of hwnd, is the area. A callback tool keeps no text of its own.
struct Tool {
  UINT flags;
  HWND hwnd;
  UINT_PTR id;
  RECT rect;
  std::string text;
  bool callback;
  LPARAM lParam;
};

struct TipState : ControlState {
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;  // the tool under the pointer
  bool shown = false;
  // Delays in milliseconds. The defaults have the proportions TTDT_AUTOMATIC uses: 500, ten times
  // that and a fifth of it.
  UINT initial = 500;
  UINT autoPop = 5000;
  UINT reshow = 100;
  // Above zero the text wraps at this width; otherwise the tip is a single line.
  int maxWidth = -1;
  POINT lastPoint{};  // screen
  std::string shownText;
};

int FindTool(const TipState& s, HWND hwnd, UINT_PTR id) {
  for (int i = 0; i < static_cast<int>(s.tools.size()); ++i) {
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return i;
  }
  return -1;
}

// Accepts a shorter structure that ends just before lParam, and answers null for a null pointer or
// anything smaller. This is why TTM_ADDTOOL looks at the size again before it reads lParam.
const TOOLINFO* Info(LPARAM lParam) {
  auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
  return info && info->cbSize >= offsetof(TOOLINFO, lParam) ? info : nullptr;
}

// The tool under a point of window `hwnd` (client coordinates).
int ToolAt(const TipState& s, HWND hwnd, POINT point) {
  // The first match wins, so where areas overlap the tool added earlier gets the pointer.
  for (int i = 0; i < static_cast<int>(s.tools.size()); ++i) {
    const Tool& t = s.tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (HwndFromParam(static_cast<LPARAM>(t.id)) == hwnd) return i;
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, point)) {
      return i;
    }
  }
  return -1;
}

// The text of a callback tool is asked for anew on each call and not stored in the tool. The
// receiver may point lpszText at a string or fill szText.
std::string TextOf(TipState& s, int index) {
  Tool& tool = s.tools[index];
  if (!tool.callback) return tool.text;
  NMTTDISPINFO info{};
  info.lParam = tool.lParam;
  info.uFlags = tool.flags;
  info.hdr.hwndFrom = s.hwnd;
  info.hdr.idFrom = tool.id;
  info.hdr.code = TTN_GETDISPINFO;
  SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK) return info.lpszText;
  // A completely filled szText need not end in a zero, so the length is bounded by the array.
  return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
}

void NotifyTool(TipState& s, UINT code) {
  if (s.current < 0) return;
  const Tool& tool = s.tools[s.current];
  NMHDR header{s.hwnd, tool.id, code};
  SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void Pop(TipState& s) {
  // Both timers are stopped even when no tip is visible, because a press must also cancel a tip
  // that is still waiting to appear.
  KillTimer(s.hwnd, kShowTimer);
  KillTimer(s.hwnd, kPopTimer);
  if (!s.shown) return;
  // Cleared before the notification goes out, so that a further Pop caused by its receiver returns
  // early and does not notify twice.
  s.shown = false;
  ShowWindow(s.hwnd, SW_HIDE);
  NotifyTool(s, TTN_POP);
}

bool MayShow(const TipState& s) {
  if (!s.active || s.current < 0) return false;
  // Without this style the tip appears only while the tool's top-level window is active; the loop
  // below climbs from child to parent to find that window.
  if (StyleOf(s.hwnd) & TTS_ALWAYSTIP) return true;
  HWND tool = s.tools[s.current].hwnd;
  HWND top = tool;
  while (StyleOf(top) & WS_CHILD) top = GetParent(top);
  return GetActiveWindow() == top;
}

void Show(TipState& s) {
  // A window timer repeats until it is killed, so it is stopped first, also when nothing will be
  // shown.
  KillTimer(s.hwnd, kShowTimer);
  if (!MayShow(s)) return;
  s.shownText = TextOf(s, s.current);
  if (s.shownText.empty()) return;
  MeasureDc m(FontOf(s));
  RECT text{0, 0, s.maxWidth > 0 ? s.maxWidth : 10000, 0};
  DrawText(m.dc(), s.shownText.c_str(), static_cast<int>(s.shownText.size()), &text,
           DT_CALCRECT | DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  // The tip sits 20 pixels below the last pointer position. The additions are twice the margins
  // Paint takes off, 4 and 3: a text of 90 by 13 gives a window of 98 by 19.
  SetWindowPos(s.hwnd, HWND_TOPMOST, s.lastPoint.x, s.lastPoint.y + 20, text.right + 8, text.bottom + 6,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  s.shown = true;
  Redraw(s.hwnd);
  NotifyTool(s, TTN_SHOW);
  SetTimer(s.hwnd, kPopTimer, s.autoPop, nullptr);
}

void Relay(TipState& s, const MSG* msg) {
  if (!msg) return;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Pop(s);
      return;
    case WM_MOUSEMOVE:
      break;
    default:
      return;
  }
  POINT point = PointOf(msg->lParam);
  s.lastPoint = point;
  ClientToScreen(msg->hwnd, &s.lastPoint);
  int tool = ToolAt(s, msg->hwnd, point);
  // Moves inside one tool leave the timers alone, so the delay counts from the entry and not from
  // the last move. For the same reason a tip that has popped stays away until the pointer leaves
  // the tool and comes back. The position is stored before this return, so the tip appears where
  // the pointer was last.
  if (tool == s.current) return;
  // Read before Pop clears it: going straight from a visible tip to another tool uses the reshow
  // delay. Pop in turn has to run before the current tool changes, so that TTN_POP reaches the
  // tool being left.
  bool wasShown = s.shown;
  Pop(s);
  s.current = tool;
  if (tool < 0 || !s.active) return;
  SetTimer(s.hwnd, kShowTimer, wasShown ? s.reshow : s.initial, nullptr);
}

// The windows of the tools that asked to be watched (TTF_SUBCLASS).
void UpdateWatch(const TipState& s) {
  std::vector<HWND> windows;
  for (const Tool& t : s.tools) {
    if (t.flags & TTF_SUBCLASS) windows.push_back((t.flags & TTF_IDISHWND) ? HwndFromParam(static_cast<LPARAM>(t.id)) : t.hwnd);
  }
  // The complete list is handed over each time, so this has to run after every adding or deleting
  // of a tool.
  WatchToolWindows(s.hwnd, windows);
}

void SetDelay(TipState& s, WPARAM which, int ms) {
  switch (which) {
    case TTDT_AUTOMATIC: {
      // A base of 1000 gives an initial delay of 1000, a pop after 10000 and a reshow of 200; a
      // negative value brings back the defaults.
      UINT base = ms < 0 ? 500 : static_cast<UINT>(ms);
      s.initial = base;
      s.autoPop = base * 10;
      s.reshow = base / 5;
      return;
    }
    case TTDT_INITIAL: s.initial = ms < 0 ? 500 : static_cast<UINT>(ms); return;
    case TTDT_AUTOPOP: s.autoPop = ms < 0 ? 5000 : static_cast<UINT>(ms); return;
    case TTDT_RESHOW: s.reshow = ms < 0 ? 100 : static_cast<UINT>(ms); return;
  }
}

LRESULT ToolMessages(TipState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const TOOLINFO* info = Info(lParam);
  int index = info ? FindTool(s, info->hwnd, info->uId) : -1;
  switch (message) {
    case TTM_ADDTOOL: {
      if (!info) return FALSE;
      Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, {}, info->lpszText == LPSTR_TEXTCALLBACK,
                info->cbSize >= sizeof(TOOLINFO) - sizeof(void*) ? info->lParam : 0};
      // A resource id in place of a pointer cannot be read as a string; such a tool keeps an empty
      // text, for which Show brings up nothing.
      if (!tool.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText)) tool.text = info->lpszText;
      // Adding a known pair of hwnd and id replaces that tool in place, so no pair occurs twice
      // and the current index stays valid.
      if (index >= 0) s.tools[index] = tool;
      else s.tools.push_back(tool);
      UpdateWatch(s);
      return TRUE;
    }
    case TTM_DELTOOL:
      if (index < 0) return 0;
      // Pop runs while the index still names the tool, as TTN_POP is sent to it. Deleting an
      // earlier tool moves the current one down: with 3 current, deleting 1 makes it 2.
      if (index == s.current) {
        Pop(s);
        s.current = -1;
      } else if (index < s.current) {
        --s.current;
      }
      s.tools.erase(s.tools.begin() + index);
      UpdateWatch(s);
      return 0;
    case TTM_NEWTOOLRECT:
      if (index >= 0) s.tools[index].rect = info->rect;
      return 0;
    case TTM_UPDATETIPTEXT:
      if (index < 0) return 0;
      s.tools[index].callback = info->lpszText == LPSTR_TEXTCALLBACK;
      s.tools[index].text = !s.tools[index].callback && info->lpszText ? info->lpszText : "";
      if (index == s.current && s.shown) {
        // Paint draws this stored copy, so a visible tip needs it renewed; a hidden one fetches
        // its text in Show.
        s.shownText = TextOf(s, index);
        Redraw(s.hwnd);
      }
      return 0;
    case TTM_GETTEXT:
      if (index < 0 || !info->lpszText) return 0;
      std::strcpy(info->lpszText, TextOf(s, index).c_str());
      return 0;
    case TTM_GETTOOLINFO: {
      if (index < 0) return FALSE;
      auto* out = reinterpret_cast<TOOLINFO*>(lParam);
      out->uFlags = s.tools[index].flags;
      out->rect = s.tools[index].rect;
      out->lParam = s.tools[index].lParam;
      return TRUE;
    }
  }
  (void)wParam;
  return 0;
}

void Paint(TipState& s, WPARAM wParam) {
  PaintDc paint(s.hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  RECT client = ClientRect(s.hwnd);
  FillRectColor(dc, client, GetSysColor(COLOR_INFOBK));
  FrameRectColor(dc, client, GetSysColor(COLOR_INFOTEXT));
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT text = client;
  // Margins and wrapping must match those Show measured with, or the text will not fit the window.
  InflateRect(&text, -4, -3);
  DrawText(dc, s.shownText.c_str(), static_cast<int>(s.shownText.size()), &text,
           DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
}

}  // namespace

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  auto* s = ControlEntry<TipState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  switch (message) {
    case WM_NCDESTROY:
      // The empty list ends the watching, so that no window stays watched for a tooltip that is
      // gone.
      WatchToolWindows(hwnd, {});
      break;
    case WM_PAINT:
      Paint(*s, wParam);
      return 0;
    case WM_NCHITTEST:
      // The tip lets the mouse through, so it does not take the pointer away from a tool lying
      // under it.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_TIMER:
      if (wParam == kShowTimer) Show(*s);
      if (wParam == kPopTimer) Pop(*s);
      return 0;
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) Pop(*s);
      return 0;
    case TTM_SETDELAYTIME:
      // The low word is read as signed, so 0xFFFF arrives as -1 and selects the default; the
      // longest delay is 32767 ms.
      SetDelay(*s, wParam, static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      return 0;
    case TTM_GETDELAYTIME:
      return wParam == TTDT_INITIAL ? s->initial : wParam == TTDT_RESHOW ? s->reshow : s->autoPop;
    case TTM_RELAYEVENT:
      Relay(*s, reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      Pop(*s);
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_ADDTOOL:
    case TTM_DELTOOL:
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT:
    case TTM_GETTEXT:
    case TTM_GETTOOLINFO:
      return ToolMessages(*s, message, wParam, lParam);
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
