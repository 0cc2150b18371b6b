/*
 * Implements the Windows common dialogs for files, folders, colours and fonts on top of a single
 * text question. Each dialog checks its record, turns the current value into text, passes it to
 * Ask, and converts the answer back into the caller's record. Ask takes the answer from the script
 * or from a text prompt on screen. The file, colour and font dialogs clear the thread's error code
 * on entry, so FALSE with CommDlgExtendedError at 0 means no usable answer, while a bad record or
 * a short buffer leaves a code.
 */
#include "platform/ui/dialog/common_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/file_api.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/dialog/question_dialogs.h"
#include "platform/ui/window/window_class.h"

// Callers see only a pointer to this; here an item list is just the chosen path as text.
struct ITEMIDLIST {
  std::string path;
};

namespace {

// Kept per thread, so a dialog on one thread does not overwrite the code another is about to read.
thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD code) {
  t_lastError = code;
  return FALSE;
}

// Asks for one text: from the script or on screen. False when cancelled or
// unanswered.
bool Ask(dvr::script::Kind kind, HWND owner, const std::string& title, const std::string& initial, UINT flags,
         dvr::script::Answer* answer) {
  // Take's false means no matching answer was queued, accept false means a scripted cancel;
  // callers see both as false.
  if (dvr::script::UseScript()) {
    if (!dvr::script::Take(dvr::script::Question{kind, title, initial, flags, false}, answer)) return false;
    return answer->accept;
  }
  answer->kind = kind;
  // The prompt edits this text in place, so it opens with the current value.
  answer->text = initial;
  const char* prompt = kind == dvr::script::Kind::kColor  ? "Colour (RRGGBB):"
                       : kind == dvr::script::Kind::kFont ? "Font (face, size):"
                       : kind == dvr::script::Kind::kFolder ? "Folder:"
                                                            : "File name:";
  return dvr::ui::AskText(owner, title, prompt, &answer->text);
}

// The extension a name without one gets. Callers often pass a pattern
// ("*.wav"): its extension counts, a pattern with nothing usable gives none.
std::string DefaultExtension(LPCSTR given) {
  std::string ext = given ? given : "";
  // "*.wav" and ".wav" both become "wav", and "*.*" becomes empty. "*.wav;*.mp3" leaves
  // "wav;*.mp3", which still holds a wildcard and so gives no extension.
  ext.erase(0, ext.find_first_not_of("*."));
  if (ext.find_first_of("*?") != std::string::npos) return {};
  return ext;
}

// A save chooser with OFN_OVERWRITEPROMPT asks before an existing file is
// replaced; true when the operator said no.
bool ReplaceRefused(dvr::script::Kind kind, LPOPENFILENAME ofn, const std::string& title, const std::string& path) {
  if (kind != dvr::script::Kind::kSaveFile || !(ofn->Flags & OFN_OVERWRITEPROMPT)) return false;
  const DWORD attributes = GetFileAttributes(path.c_str());
  // A path that does not exist, or names a folder, has no file to replace, so nothing is asked.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  const std::string question = path + " already exists.\nDo you want to replace it?";
  // Any answer but Yes counts as a refusal.
  return MessageBox(ofn->hwndOwner, question.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES;
}

BOOL FileDialog(LPOPENFILENAME ofn, dvr::script::Kind kind) {
  t_lastError = 0;
  if (!ofn) return Fail(CDERR_INITIALIZATION);
  if (ofn->lStructSize != sizeof(OPENFILENAME)) return Fail(CDERR_STRUCTSIZE);
  // The buffer is input as well as output: it must hold a terminated string on entry, and its text
  // takes precedence over the initial folder.
  std::string initial = ofn->lpstrFile && ofn->nMaxFile ? std::string(ofn->lpstrFile) : std::string();
  if (initial.empty() && ofn->lpstrInitialDir) initial = ofn->lpstrInitialDir;
  const std::string title =
      ofn->lpstrTitle ? ofn->lpstrTitle : (kind == dvr::script::Kind::kOpenFile ? "Open" : "Save As");
  std::string path;
  size_t nameAt = 0;
  // Each pass asks again, so a script that refuses a replacement must also queue a further file
  // answer; without one, Ask fails and the dialog returns FALSE.
  for (;;) {
    dvr::script::Answer answer;
    if (!Ask(kind, ofn->hwndOwner, title, initial, ofn->Flags, &answer)) return FALSE;
    path = answer.text;
    const size_t slash = path.find_last_of("\\/");
    nameAt = slash == std::string::npos ? 0 : slash + 1;
    // The dot is searched from the name onwards, so one in a folder does not count: with "wav" as
    // default, "C:\v1.2\log" becomes "C:\v1.2\log.wav". The check for an existing file comes after
    // this, on the completed name.
    if (const std::string ext = DefaultExtension(ofn->lpstrDefExt);
        !ext.empty() && path.find('.', nameAt) == std::string::npos) {
      path += "." + ext;
    }
    if (!ReplaceRefused(kind, ofn, title, path)) break;
    initial = path;  // "No" goes back to the chooser, as on Windows
  }
  // The terminating null needs room too: a path of 13 characters fits nMaxFile 14 but not 13. The
  // caller's offsets and title are left untouched on this failure.
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      // As on Windows, the first two bytes tell the size needed.
      const auto need = static_cast<WORD>(path.size() + 1);
      std::memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  ofn->nFileOffset = static_cast<WORD>(nameAt);
  const size_t dot = path.find_last_of('.');
  // For "C:\data\a.wav" the name starts at 8 and the extension at 10. Without a dot in the name
  // the offset is the path's length, which points at the terminating null.
  ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < nameAt ? path.size() : dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::snprintf(ofn->lpstrFileTitle, ofn->nMaxFileTitle, "%s", path.c_str() + nameAt);
  }
  return TRUE;
}

// The window the browse callback talks to while the question is open.
struct BrowseWindow {
  std::string selection;
  std::string status;
};

LRESULT BrowseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until MakeBrowseWindow stores the state, so messages sent during creation go to
  // DefWindowProc.
  auto* state = reinterpret_cast<BrowseWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (state && message == BFFM_SETSELECTION && lParam) {
    // wParam TRUE: lParam is a path; FALSE: an item list.
    state->selection = wParam ? reinterpret_cast<const char*>(lParam) : reinterpret_cast<const ITEMIDLIST*>(lParam)->path;
    return TRUE;
  }
  if (state && message == BFFM_SETSTATUSTEXT && lParam) {
    state->status = reinterpret_cast<const char*>(lParam);
    return TRUE;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeBrowseWindow(BrowseWindow* state, HWND owner) {
  // The static's initializer registers the class once, on the first call.
  static const ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &BrowseProc;
    wc.lpszClassName = "DvrBrowseForFolder";
    return RegisterClass(&wc);
  }();
  (void)atom;
  HWND hwnd = CreateWindowEx(0, "DvrBrowseForFolder", "Browse for Folder", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                             nullptr, nullptr);
  if (hwnd) SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  return hwnd;
}

std::string ToHex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return FileDialog(ofn, dvr::script::Kind::kOpenFile); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return FileDialog(ofn, dvr::script::Kind::kSaveFile); }

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info) {
  t_lastError = 0;
  if (!info) return nullptr;
  // This must outlive the window, whose user data points at it; the window is therefore destroyed
  // before the function returns.
  BrowseWindow state;
  HWND window = MakeBrowseWindow(&state, info->hwndOwner);
  // The callback runs before the question so that a BFFM_SETSELECTION it sends can set the folder
  // the question starts from.
  if (info->lpfn && window) info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);
  dvr::script::Answer answer;
  const bool chosen = Ask(dvr::script::Kind::kFolder, info->hwndOwner, info->lpszTitle ? info->lpszTitle : "",
                          state.selection, info->ulFlags, &answer);
  LPITEMIDLIST result = nullptr;
  if (chosen) {
    // Ownership passes to the caller, who releases the list with CoTaskMemFree.
    result = new ITEMIDLIST{answer.text};
    if (info->lpfn && window) info->lpfn(window, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(result), info->lParam);
    if (info->pszDisplayName) {
      // Trailing separators are cut first, so "C:\data\logs\" gives the display name "logs". The
      // cut stops at three characters to keep a root such as "C:\" whole. The caller's buffer must
      // hold MAX_PATH characters.
      std::string path = answer.text;
      while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
      const size_t slash = path.find_last_of("\\/");
      std::snprintf(info->pszDisplayName, MAX_PATH, "%s", path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    }
  }
  if (window) DestroyWindow(window);
  return result;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) {
  // The caller's buffer is taken to hold MAX_PATH characters including the null, so a path of
  // exactly MAX_PATH is refused; on failure the buffer is emptied.
  if (!list || !path || list->path.size() >= MAX_PATH) {
    if (path) path[0] = '\0';
    return FALSE;
  }
  std::memcpy(path, list->path.c_str(), list->path.size() + 1);
  return TRUE;
}

// Only item lists are handed out by this layer, so only they come back.
void CoTaskMemFree(void* memory) { delete static_cast<ITEMIDLIST*>(memory); }

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  t_lastError = 0;
  if (!cc) return Fail(CDERR_INITIALIZATION);
  if (cc->lStructSize != sizeof(CHOOSECOLOR)) return Fail(CDERR_STRUCTSIZE);
  dvr::script::Answer answer;
  answer.color = cc->rgbResult;
  if (!Ask(dvr::script::Kind::kColor, cc->hwndOwner, "Color", ToHex(cc->rgbResult), cc->Flags, &answer)) return FALSE;
  // A scripted answer carries the colour as a number, while the screen prompt returns text that
  // has to be parsed.
  if (!dvr::script::UseScript()) {
    unsigned value = 0;
    if (std::sscanf(answer.text.c_str(), "%6x", &value) != 1) return FALSE;
    // The text is in red, green, blue order but a COLORREF keeps red in its lowest byte, so the
    // outer bytes swap: "FF8000" is read as 0xFF8000 and stored as 0x0080FF. ToHex does the
    // reverse.
    answer.color = ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
  }
  cc->rgbResult = answer.color;
  return TRUE;
}

BOOL ChooseFont(LPCHOOSEFONT cf) {
  t_lastError = 0;
  if (!cf) return Fail(CDERR_INITIALIZATION);
  if (cf->lStructSize != sizeof(CHOOSEFONT) || !cf->lpLogFont) return Fail(CDERR_STRUCTSIZE);
  std::string initial = cf->lpLogFont->lfFaceName;
  // iPointSize counts tenths of a point, so 120 is shown as ", 12" after the face name.
  if (cf->iPointSize > 0) initial += ", " + std::to_string(cf->iPointSize / 10);
  dvr::script::Answer answer;
  if (!Ask(dvr::script::Kind::kFont, cf->hwndOwner, "Font", initial, cf->Flags, &answer)) return FALSE;
  std::string face = answer.text;
  int tenths = answer.pointSize;
  // A size after a comma wins over pointSize: "Arial, 12" gives face "Arial" and 120 tenths. Text
  // without a comma keeps the scripted size.
  if (const size_t comma = face.find(','); comma != std::string::npos) {
    tenths = std::atoi(face.c_str() + comma + 1) * 10;
    face.resize(comma);
  }
  if (face.empty() || tenths <= 0) return FALSE;
  std::snprintf(cf->lpLogFont->lfFaceName, LF_FACESIZE, "%s", face.c_str());
  // A negative height means character height, here in pixels at 96 per inch with 72 points to the
  // inch. For 120 tenths: 1152 plus 36 for rounding is 1188, divided by 72 gives 16, stored as
  // -16.
  cf->lpLogFont->lfHeight = -((tenths * 96 / 10) + 36) / 72;
  cf->iPointSize = tenths;
  // With effects the dialog offers a colour as well.
  if (cf->Flags & CF_EFFECTS) cf->rgbColors = answer.color;
  return TRUE;
}

DWORD CommDlgExtendedError() { return t_lastError; }
