// CGridCell: the ordinary grid cell, with its own text, image, data,
// format, colours, font and margin. A value left unset (format -1,
// colours CLR_DEFAULT, no font, margin -1) is taken from the grid's default
// cell of the cell's kind when asked for; the colour getters answer the
// cell's own value and leave the fall-back to the drawing.
//
// CGridDefaultCell: one of the four default cells a grid owns. It always
// has a font (and the font object made from it), is measured from that
// font (margin, width, height), reports itself read-only and ignores
// SetState and SetData.
//
// Edit opens a CGridCellEdit over the cell, a child of the grid that ends
// itself and reports to the grid; the grid then calls OnEndEdit.
#pragma once

#include <memory>

#include "setup/controls/grid/grid_cell_base.h"

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)
 public:
  CGridCell();
  ~CGridCell() override;
  using CGridCellBase::operator=;

  void SetText(LPCSTR szText) override { m_strText = szText ? szText : ""; }
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextColor(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackColor(COLORREF clr) override { m_crBkClr = clr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }

  LPCSTR GetText() const override { return m_strText; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  COLORREF GetTextColor() const override { return m_crFgClr; }
  COLORREF GetBackColor() const override { return m_crBkClr; }
  const LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override { return m_pEditWnd; }
  UINT GetMargin() const override;
  BOOL HasDefaultFont() const override { return m_plfFont == nullptr; }
  BOOL IsEditing() const override { return m_bEditing; }

  void Reset() override;

  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  // A new in-place text editor over rect for the cell's text, which
  // deletes itself with its window; the caller deletes it when its window
  // could not be made.
  virtual CWnd* MakeEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, UINT nChar);

  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  DWORD m_nFormat = static_cast<DWORD>(-1);
  COLORREF m_crFgClr = CLR_DEFAULT;
  COLORREF m_crBkClr = CLR_DEFAULT;
  std::unique_ptr<LOGFONT> m_plfFont;
  UINT m_nMargin = static_cast<UINT>(-1);
  BOOL m_bEditing = FALSE;
  CGridCtrl* m_pGrid = nullptr;
  CWnd* m_pEditWnd = nullptr;  // owned by its window

 private:
  // Made from m_plfFont on first use and again after every SetFont, so the
  // answer of GetFontObject matches the cell's LOGFONT while it is used.
  mutable std::unique_ptr<CFont> m_pFontObject;
};

class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)
 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;
  using CGridCellBase::operator=;

  void SetData(LPARAM) override {}
  void SetState(DWORD) override {}
  DWORD GetState() const override { return CGridCell::GetState() | GCS_READONLY; }
  // Makes the font object anew and measures the cell with it: margin = the
  // width of " ", width = that of " XXXXXXXXXXXX ", height = its height
  // x 3 / 2 (3, 40 and 16 when no screen DC can be had).
  void SetFont(const LOGFONT* plf) override;
  const LOGFONT* GetFont() const override { return m_plfFont.get(); }
  CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }

  virtual DWORD GetStyle() const { return m_dwStyle; }
  virtual void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  virtual int GetWidth() const { return m_Size.cx; }
  virtual int GetHeight() const { return m_Size.cy; }
  virtual void SetWidth(int nWidth) { m_Size.cx = nWidth; }
  virtual void SetHeight(int nHeight) { m_Size.cy = nHeight; }

 protected:
  CSize m_Size{30, 10};
  CFont m_Font;
  DWORD m_dwStyle = 0;
};
