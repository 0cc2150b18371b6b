// The skin ids Corvane's files share: the skin set every call names, and the
// text, button and picture ids that more than one file uses. An id used by
// one file only is named in that file; a section folder keeps its own ids in
// its folder's ids header.
#pragma once

// Corvane's skin set in the skin engine's calls (the default skin's
// Corvane.ini).
inline constexpr int kSkinSet = 1;
