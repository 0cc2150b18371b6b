// GetSkinText: every text the viewer shows, by number, from the skin's
// string table (skin set 1). Empty when the skin has no such text or no
// skin is loaded.
#pragma once

#include <initializer_list>

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

class CDialog;

inline constexpr int kViewerSkinSet = 1;

CString GetSkinText(UINT id);

// A control of a dialog and the skin text it shows.
struct SkinTextOf {
  int control;
  UINT text;
};

// Gives each listed control of `dialog` its skin text.
void SetSkinTexts(CDialog& dialog, std::initializer_list<SkinTextOf> texts);
