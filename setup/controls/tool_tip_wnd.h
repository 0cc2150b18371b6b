// CToolTipWnd: a small framed pop-up that shows a help text once the mouse
// has rested for a delay inside one of the owner's rectangles (tools).
//
// The owner adds its tools and hands every mouse position to RelayMouse,
// in the coordinates its tools are given in; the tip then stands with its
// top-left corner at that point, sized to its longest line. A position on
// a tool's edge belongs to no tool. Moving restarts the delay; leaving
// every tool hides the tip.
//
// Threads: the owner's thread.
#pragma once

#include <vector>

#include "platform/mfc.h"

class CToolTipWnd : public CWnd {
 public:
  static constexpr UINT kShowTimer = 10001;
  static constexpr WORD kNoTool = 0xFFFF;

  CToolTipWnd() = default;
  ~CToolTipWnd() override;

  // The hidden pop-up, owned by pOwner's window. FALSE when it cannot be made.
  BOOL Create(CWnd* pOwner);
  void AddTool(int left, int top, int right, int bottom, LPCSTR text);
  void SetDelay(UINT milliseconds) { m_nDelay = static_cast<WORD>(milliseconds); }
  void SetBkColor(COLORREF color) { m_crBackground = color; }
  void SetFontHeight(int height) { m_nFontHeight = height; }

  void RelayMouse(int x, int y);

  BOOL IsTipVisible() const { return m_bVisible; }
  // Index of the tool last entered; kNoTool before any.
  WORD GetCurrentTool() const { return m_nCurrentTool; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  struct ToolItem {
    CRect rect{0, 0, 1, 1};
    CString text;
  };

  void Hide();
  void SizeToText();
  CFont* SelectTipFont(CDC& dc, CFont& font);

  std::vector<ToolItem> m_Tools;
  WORD m_nDelay = 1000;
  WORD m_nCurrentTool = kNoTool;
  CPoint m_ptLast{0, 0};
  BOOL m_bVisible = FALSE;
  COLORREF m_crBackground = RGB(255, 255, 255);
  int m_nFontHeight = 20;
};
