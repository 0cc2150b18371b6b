/*
 * Builds the dialog templates of the five control panels in memory and registers them as one
 * table. Panel turns a list of control ids and captions into a template, and
 * RegisterPanelResources calls it once for each panel. CSkinnedPanel::Create runs the registration
 * before it creates its window, because the dialog is looked up by template number.
 */
#include "viewer/panels/panel_resources.h"

#include <utility>
#include <vector>

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/panels/panel_ids.h"
#include "viewer/skin/dialog_items.h"

namespace {

using Caption = std::pair<int, const char*>;

// A hidden child without a frame: the skin places, shapes and draws it.
// The buttons' places here do not matter; the skin moves them.
dvr::DialogTemplate Panel(const std::vector<Caption>& buttons) {
  dvr::DialogTemplate panel = lyskor::Window(WS_CHILD | DS_CONTROL, 120, 100);
  short y = 0;
  for (const auto& [id, caption] : buttons) {
    panel.items.push_back(lyskor::Item("BUTTON", id, caption, BS_PUSHBUTTON, 0, y, 20, 10));
    // Adding 2 to a short gives an int, hence the cast. The buttons overlap, each being 10 high:
    // the keypad's twelve stand at y = 0 to 22.
    y = static_cast<short>(y + 2);
  }
  return panel;
}

}  // namespace

void RegisterPanelResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kColorPanelTemplate,
                             Panel({{1008, "B+"}, {1009, "B-"}, {1010, "CO+"}, {1011, "CO-"}, {1012, "S+"},
                                    {1013, "S-"}, {1014, "H+"}, {1015, "H-"}}));
  // Control ids are unique only within one template: 1009 is "1" here, "B-" in the colour panel
  // and "NN" in the PTZ panel. An id in a panel's button table must also be in its template, or
  // DDX_Control has no control to bind.
  table.dialogs.emplace_back(kPresetPadTemplate,
                             Panel({{1009, "1"}, {1010, "2"}, {1011, "3"}, {1012, "4"}, {1013, "5"}, {1014, "6"},
                                    {1015, "7"}, {1016, "8"}, {1017, "9"}, {1018, "0"}, {1019, "Move"},
                                    {1020, "Save"}}));
  table.dialogs.emplace_back(kPtzPanelTemplate,
                             Panel({{1009, "NN"}, {1013, "NE"}, {1010, "EE"}, {1015, "SE"}, {1011, "SS"},
                                    {1014, "SW"}, {1008, "WW"}, {1012, "NW"}, {1023, "Z+"}, {1022, "Z-"},
                                    {1025, "F+"}, {1024, "F-"}, {1019, "AP"}, {1016, "P1"}, {1017, "P2"},
                                    {1018, "P2"}, {1020, "Tour"}, {1021, "Preset"}}));
  table.dialogs.emplace_back(kPacingPanelTemplate, Panel({{1004, "C+"}, {1005, "C-"}, {1006, "R+"}, {1007, "R-"}}));
  table.dialogs.emplace_back(kViewOptionPanelTemplate,
                             Panel({{1028, "C1"}, {1029, "C1"}, {1036, "C6"}, {1030, "C1"}, {1031, "C1"},
                                    {1032, "C1"}, {1033, "S-Fast"}, {1034, "S-Slow"}, {1035, "Mute"}}));
  dvr::RegisterResources(table);
}
