// CSkinProgress: a progress bar that paints itself: a background colour,
// a bar filled with a gradient through a list of colours, and optionally
// a text (the percentage or the position) whose colour changes where the
// bar passes under it. In snake mode a bar of fixed length runs along the
// control and turns round at the end.
//
// Style bits beyond the progress bar's own (PBS_SMOOTH, PBS_VERTICAL):
// kShowPercent / kShowPosition choose the text; kFollowBar centres it on
// the bar (shown only when it fits in the bar); kSqueezeGradient fits the
// whole gradient into the bar (otherwise the bar uncovers a gradient that
// spans the whole length); kReversed runs from the right or the top;
// kSnake is snake mode.
//
// The text's format is the window text ("%d%%" for the percentage and
// "%d" for the position when it is empty). It is used as a format only
// when it holds exactly one integer conversion besides literal "%%"
// (progress_text_format.h); any other text is drawn as it is. A range
// whose ends are equal shows the background only.
//
// The colours and sizes below are public: pages set them from the skin
// before the bar is shown. Derived classes may replace the drawing steps
// (the virtual operations), which receive a PROGRESSDRAWINFO.
//
// Threads: the window's thread only.
#pragma once

#include <vector>

#include "platform/mfc.h"
#include "setup/controls/skin_font.h"

struct PROGRESSDRAWINFO {
  CDC* pDC;        // the off-screen DC
  DWORD dwStyle;
  CRect rcClient;  // the client rectangle less the borders
  int nCurPos;
  int nLower;
  int nUpper;
  // Along the bar from its origin (left to right the length, top to
  // bottom the thickness): the bar part and the whole length.
  CRect rcBar;
  CRect rcMax;
};

class CSkinProgress : public CProgressCtrl {
 public:
  static constexpr DWORD kShowPercent = 0x0100;
  static constexpr DWORD kShowPosition = 0x0200;
  static constexpr DWORD kTextMask = 0x0300;
  static constexpr DWORD kFollowBar = 0x1000;
  static constexpr DWORD kSqueezeGradient = 0x2000;
  static constexpr DWORD kReversed = 0x4000;
  static constexpr DWORD kSnake = 0x8000;

  CSkinProgress();
  ~CSkinProgress() override;

  // A non-empty format with a text style (kShowPercent or kShowPosition)
  // shows that text; anything else shows none.
  void SetText(LPCSTR lpszFormat, DWORD dwTextStyle);
  // The caller keeps the font alive; null: the parent's font.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  BOOL SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw = TRUE);

  std::vector<COLORREF> m_Colors;  // the gradient, from the bar's origin
  COLORREF m_crBackground;
  COLORREF m_crBarText;         // text over the bar
  COLORREF m_crBackgroundText;  // text over the background
  int m_nTailPos = 0;           // the snake's rear end
  int m_nTailSize = 40;         // the snake's length, in position units
  int m_nStep = 10;
  CRect m_rcBorders;            // margins kept free of the bar

 protected:
  virtual void DrawMultiGradient(const PROGRESSDRAWINFO& info, const CRect& rcGradient, const CRect& rcBar);
  virtual void DrawGradient(const PROGRESSDRAWINFO& info, const CRect& rcSegment, const CRect& rcBar,
                            COLORREF crStart, COLORREF crEnd);
  virtual void DrawText(const PROGRESSDRAWINFO& info, const CRect& rcBar, const CRect& rcMax);
  virtual void DrawClippedText(const PROGRESSDRAWINFO& info, const CRect& rcClip, const CString& text,
                               const CPoint& ptOrigin);
  // Snake mode only: moves the snake to nPos (or by |nPos|), sets the
  // control's position and puts its answer in result. FALSE outside snake
  // mode, where the control's own handling applies.
  virtual BOOL SetSnakePos(LRESULT& result, int nPos, BOOL bIncrement);

  // A span [a, b) along the bar in window coordinates.
  static CRect ToWindow(const PROGRESSDRAWINFO& info, int a, int b);

  afx_msg LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeltaPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  HFONT TextFont() const;

  corvane::controls::SkinFont m_Font;
};
