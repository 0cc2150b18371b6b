// The common dialogs the suite uses: choosing a file to open or save, a
// folder (SHBrowseForFolder with its callback), a colour and a font.
//
// On a display someone looks at, each is a small modal dialog of our own
// where the operator types the path (a Windows path), the colour (RRGGBB
// in hex) or the font ("face, size"). Otherwise the scripted answers
// answer them (answer_script.h); the question records the title and the
// initial file or folder. An unanswered chooser gives FALSE / NULL as a
// cancelled one does.
//
// A save chooser with OFN_OVERWRITEPROMPT asks (a message box, Yes/No)
// before it names an existing file; No goes back to the chooser.
//
// SHBrowseForFolder calls the callback with BFFM_INITIALIZED (the window it
// gets takes BFFM_SETSELECTION, whose folder becomes the question's text,
// and BFFM_SETSTATUSTEXT), and with BFFM_SELCHANGED for the folder chosen.
// Its result is released with CoTaskMemFree.
//
// Errors: FALSE with CommDlgExtendedError FNERR_BUFFERTOOSMALL when the
// chosen path does not fit lpstrFile; CDERR_STRUCTSIZE / CDERR_INITIALIZATION
// for a bad record.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ui/window/window.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME*;
using OPENFILENAMEA = OPENFILENAME;

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_EXPLORER 0x00080000u

BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);

// A folder chosen by SHBrowseForFolder: an opaque list that only
// SHGetPathFromIDList reads.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = LPITEMIDLIST;
using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPSTR pszDisplayName;  // MAX_PATH bytes: the chosen folder's own name
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFO = BROWSEINFO*;
using BROWSEINFOA = BROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x0001u
#define BIF_DONTGOBELOWDOMAIN 0x0002u
#define BIF_STATUSTEXT 0x0004u
#define BIF_EDITBOX 0x0010u
#define BIF_NEWDIALOGSTYLE 0x0040u
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSTATUSTEXT (WM_USER + 100)
#define BFFM_SETSELECTION (WM_USER + 102)

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);
void CoTaskMemFree(void* memory);

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;
#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_ANYCOLOR 0x00000100u
BOOL ChooseColor(LPCHOOSECOLOR cc);

struct CHOOSEFONT {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONT* lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONT = CHOOSEFONT*;
#define CF_SCREENFONTS 0x00000001u
#define CF_INITTOLOGFONTSTRUCT 0x00000040u
#define CF_EFFECTS 0x00000100u
// With CF_EFFECTS the chosen colour comes back in rgbColors as well.
BOOL ChooseFont(LPCHOOSEFONT cf);

#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define FNERR_BUFFERTOOSMALL 0x3003u
// The reason the last chooser of this thread gave FALSE; 0 when cancelled.
DWORD CommDlgExtendedError();

#define GetOpenFileNameA GetOpenFileName
#define GetSaveFileNameA GetSaveFileName
#define SHBrowseForFolderA SHBrowseForFolder
#define SHGetPathFromIDListA SHGetPathFromIDList
#define ChooseColorA ChooseColor
#define ChooseFontA ChooseFont
