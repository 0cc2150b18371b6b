// The page kit's skinned controls, declared for the headers that only hold
// them by pointer (the pages, the popups and their helpers): such a header
// includes this one; its source includes the controls it makes.
#pragma once

class CNumSpinEdit;
class CRoundGauge;
class CScheduleCtrl;
class CSkinButton;
class CSkinCombo;
class CSkinEdit;
class CSkinHScrollBar;
class CSkinList;
class CSkinMaskEdit;
class CSkinPanel;
class CSkinProgress;
class CSkinStatic;
