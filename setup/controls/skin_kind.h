// The skin's control kinds: which set of state images in the page picture
// a control is drawn from. The numbers are the skin engine's; every page and
// popup names a kind through this one list.
#pragma once

namespace corvane::controls {

enum class SkinKind : int {
  kPush = 0,     // push buttons (four states)
  kCheck = 1,    // square check boxes (five states)
  kRadio = 2,    // round radio buttons (five states)
  kSlider = 4,   // slider channel and thumb
  kList = 5,     // report lists
  kCombo = 6,    // combo boxes (three states)
  kSpin = 7,     // spin arrows
  kPanel = 11,   // panel pattern
  kMatrix = 12,  // schedule matrix cells
  kTab = 13,     // tab pieces and tab panels
};

// The engine's number for `kind`.
constexpr int KindNumber(SkinKind kind) { return static_cast<int>(kind); }

}  // namespace corvane::controls
