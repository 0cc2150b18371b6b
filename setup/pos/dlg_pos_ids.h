// The POS page's skin ids (set 0) and the skin texts it shows: every
// control of the page by name, the frames and labels included, grouped by
// the tab that shows them. The database, item search and XML tabs' working
// controls are in dlg_pos_tab_ids.h.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::pos {

// Always shown: the six tab buttons, OK and Apply.
inline constexpr UINT kPosTab1Id = 13001;
// An id is both the control's window id and the key to its place in the skin, so renumbering one
// here cuts the control off from its skin entry. Ids must also be unique, since CreateControls
// skips an id that already has a control.
inline constexpr UINT kPosTab2Id = 13002;
inline constexpr UINT kPosTab3Id = 13003;
inline constexpr UINT kPosTab4Id = 13004;
inline constexpr UINT kPosTab5Id = 13005;
// Outside the run of the other five, so a tab number cannot be computed as id - 13000; search
// kPosTabIds instead.
inline constexpr UINT kPosTab6Id = 13219;
// In tab order: index i is tab i + 1, so kPosTabIds[5], 13219, is tab 6.
inline constexpr UINT kPosTabIds[6] = {kPosTab1Id, kPosTab2Id, kPosTab3Id, kPosTab4Id, kPosTab5Id, kPosTab6Id};
// OK and Apply are the table's only image buttons, and HideAllControls spares them by that type,
// not by id.
inline constexpr UINT kPosOkId = 1202;
inline constexpr UINT kPosApplyId = 1204;

// Tab 1: devices.
inline constexpr UINT kPosDeviceListId = 13008;
inline constexpr UINT kPosUsedListId = 13009;
inline constexpr UINT kPosNewDeviceId = 13011;
inline constexpr UINT kPosDeleteDeviceId = 13012;
// Captioned ">>" by a literal in the control table's source, not by a skin text.
inline constexpr UINT kPosAddUsedId = 13013;
inline constexpr UINT kPosRemoveUsedId = 13014;
inline constexpr UINT kPosParseOptionsId = 13259;
inline constexpr UINT kPosDevicesFrameId = 13006;

// Tab 2: parsing rules.
// The buttons of the nine section kinds, by kind 1-9.
inline constexpr UINT kPosLineBreakId = 13024;
inline constexpr UINT kPosTransactionBreakId = 13025;
inline constexpr UINT kPosIncludeId = 13026;
inline constexpr UINT kPosExcludeId = 13027;
inline constexpr UINT kPosInvalidId = 13028;
inline constexpr UINT kPosReplaceId = 13029;
// Kinds 7 to 9 break the run of ids that kinds 1 to 6 form.
inline constexpr UINT kPosEventId = 13184;
inline constexpr UINT kPosAdditionalId = 13185;
inline constexpr UINT kPosHideStringId = 13265;
// Indexed by kind less one: kind 7 is at index 6, 13184. The order of the entries defines the
// kinds, so it must not be rearranged.
inline constexpr UINT kPosSectionButtonIds[9] = {kPosLineBreakId, kPosTransactionBreakId, kPosIncludeId,
                                                 kPosExcludeId,   kPosInvalidId,          kPosReplaceId,
                                                 kPosEventId,     kPosAdditionalId,       kPosHideStringId};
// Tabs 2 to 6 each have a device combo of their own, with its own id; this is tab 2's.
inline constexpr UINT kPosParseDeviceId = 13030;
inline constexpr UINT kPosParseDeviceLabelId = 13031;
// The parsing order's eight fields: the first always "1", the last always "8".
inline constexpr UINT kPosOrderFirstId = 13193;
inline constexpr UINT kPosOrder2Id = 13194;
inline constexpr UINT kPosOrder3Id = 13195;
inline constexpr UINT kPosOrder4Id = 13196;
inline constexpr UINT kPosOrder5Id = 13197;
inline constexpr UINT kPosOrder6Id = 13198;
inline constexpr UINT kPosOrder7Id = 13199;
// Only the fields the operator can edit: index i is place i + 2 of the order, so index 0 is the
// second field and index 5 the seventh. The first and last fields are left out because
// CreateControls disables them.
inline constexpr UINT kPosOrderEditIds[6] = {kPosOrder2Id, kPosOrder3Id, kPosOrder4Id,
                                             kPosOrder5Id, kPosOrder6Id, kPosOrder7Id};
inline constexpr UINT kPosOrderLastId = 13200;
// The frames: one behind the section buttons, one captioned per kind, and
// the parsing order's.
inline constexpr UINT kPosSectionsFrameId = 13017;
// A frame's id cannot be derived from its button's by one offset: it is 6 lower for kinds 1 to 6
// (13024 and 13018), 2 lower for kinds 7 and 8, and 1 lower for kind 9.
inline constexpr UINT kPosLineBreakFrameId = 13018;
inline constexpr UINT kPosTransactionBreakFrameId = 13019;
inline constexpr UINT kPosIncludeFrameId = 13020;
inline constexpr UINT kPosExcludeFrameId = 13021;
inline constexpr UINT kPosInvalidFrameId = 13022;
inline constexpr UINT kPosReplaceFrameId = 13023;
inline constexpr UINT kPosEventFrameId = 13182;
inline constexpr UINT kPosAdditionalFrameId = 13183;
inline constexpr UINT kPosHideStringFrameId = 13264;
inline constexpr UINT kPosOrderFrameId = 13266;

// Tab 3: database.
inline constexpr UINT kPosDatabaseKindId = 13072;
// Built only when m_bUseCms is not 0, so code that looks it up must allow for its absence.
inline constexpr UINT kPosCmsButtonId = 13238;
// Listed before the settings frame in the control table, which puts it beneath that frame.
inline constexpr UINT kPosDatabaseFrameId = 13067;
inline constexpr UINT kPosDatabaseSettingsFrameId = 13068;
inline constexpr UINT kPosDatabaseDeviceLabelId = 13069;
inline constexpr UINT kPosDatabaseKindLabelId = 13070;
inline constexpr UINT kPosServerLabelId = 13073;
inline constexpr UINT kPosDatabaseNameLabelId = 13074;
inline constexpr UINT kPosUserLabelId = 13075;
inline constexpr UINT kPosPasswordLabelId = 13076;
inline constexpr UINT kPosDatabasePathLabelId = 13084;

// Tab 4: item search.
inline constexpr UINT kPosItemListId = 13042;
inline constexpr UINT kPosItemFrameId = 13040;
inline constexpr UINT kPosItemCaptionFrameId = 13041;
inline constexpr UINT kPosItemDeviceLabelId = 13063;

// Tab 5: ports and camera text display.
inline constexpr UINT kPosTreeId = 13091;
// One combo for both the serial and the network view. ShowPortView only shows or hides it and does
// not change what it holds when the view changes.
inline constexpr UINT kPosPortDeviceId = 13092;
inline constexpr UINT kPosBaudId = 13093;
inline constexpr UINT kPosDataBitsId = 13094;
inline constexpr UINT kPosParityId = 13095;
inline constexpr UINT kPosStopBitsId = 13096;
inline constexpr UINT kPosFlowId = 13097;
// The protocol, port and address fields belong to the network view alone, though their ids are
// scattered.
inline constexpr UINT kPosProtocolId = 13153;
inline constexpr UINT kPosLanPortId = 13154;
inline constexpr UINT kPosAddressId = 13216;
// The two polling combos, like the monitor button, are shared by the serial and network views.
inline constexpr UINT kPosPollStartId = 13217;
inline constexpr UINT kPosPollEndId = 13218;
inline constexpr UINT kPosMonitorId = 13155;
inline constexpr UINT kPosSourceId = 13102;
inline constexpr UINT kPosDeviceIdId = 13103;
inline constexpr UINT kPosSubDeviceId = 13104;
inline constexpr UINT kPosOverlayId = 13105;
// The position, dwell and lines fields take typed digits only, so a minus sign or a decimal point
// cannot be typed.
inline constexpr UINT kPosYPosId = 13138;
inline constexpr UINT kPosDwellId = 13139;
inline constexpr UINT kPosLinesId = 13140;
inline constexpr UINT kPosSaveTimeId = 13172;
inline constexpr UINT kPosNoLimitId = 13149;
inline constexpr UINT kPosFontButtonId = 13148;
inline constexpr UINT kPosFontSampleId = 13147;
// Built as a plain black-framed static, like the font sample; its colour comes from the page's own
// painting.
inline constexpr UINT kPosColorSwatchId = 13168;
// The image size pair are check controls with the radio skin, the only such rows in the table.
inline constexpr UINT kPosImageSmallId = 13262;
inline constexpr UINT kPosImageLargeId = 13263;
// The tab's frames: around the tree (every view), the ports' own, the
// device settings, polling, the text display, text source and picture.
inline constexpr UINT kPosTreeFrameId = 13087;
inline constexpr UINT kPosPortFrameId = 13088;
inline constexpr UINT kPosDeviceSettingsFrameId = 13089;
inline constexpr UINT kPosPollingFrameId = 13090;
inline constexpr UINT kPosTextDisplayFrameId = 13136;
inline constexpr UINT kPosTextSourceFrameId = 13137;
inline constexpr UINT kPosPictureFrameId = 13098;
// Labels, by the field beside them.
inline constexpr UINT kPosPortDeviceLabelId = 13130;
// A label and its field are separate rows of the control table, so a change of tab or view has to
// be made to both, or the label shows without its field.
inline constexpr UINT kPosBaudLabelId = 13131;
inline constexpr UINT kPosDataBitsLabelId = 13132;
inline constexpr UINT kPosParityLabelId = 13133;
inline constexpr UINT kPosStopBitsLabelId = 13134;
inline constexpr UINT kPosFlowLabelId = 13135;
inline constexpr UINT kPosYPosLabelId = 13141;
inline constexpr UINT kPosDwellLabelId = 13142;
inline constexpr UINT kPosLinesLabelId = 13143;
inline constexpr UINT kPosSaveTimeLabelId = 13144;
inline constexpr UINT kPosOverlayLabelId = 13145;
inline constexpr UINT kPosFontLabelId = 13146;
inline constexpr UINT kPosFontSampleLabelId = 13150;
inline constexpr UINT kPosProtocolLabelId = 13151;
inline constexpr UINT kPosLanPortLabelId = 13152;
inline constexpr UINT kPosPollStartLabelId = 13213;
inline constexpr UINT kPosPollEndLabelId = 13214;
inline constexpr UINT kPosAddressLabelId = 13215;
inline constexpr UINT kPosSourceLabelId = 13099;
// Takes the same skin text, 721, as the polling start label, so rewording that text changes both.
// The two are never on screen together: one is in the camera view, the other in the port views.
inline constexpr UINT kPosDeviceIdLabelId = 13100;
inline constexpr UINT kPosSubDeviceLabelId = 13101;
inline constexpr UINT kPosImageSizeLabelId = 13261;

// Tab 6: XML parser.
inline constexpr UINT kPosXmlDeviceId = 13232;
inline constexpr UINT kPosXmlFrameId = 13106;
inline constexpr UINT kPosDbXmlFrameId = 13111;
inline constexpr UINT kPosXmlDeviceFrameId = 13230;
inline constexpr UINT kPosXslLabelId = 13107;
inline constexpr UINT kPosXmlDeviceLabelId = 13231;

// The parse options popup.
inline constexpr UINT kParseOkId = 13201;
// None of the popup's ids has a row in the page's control table, so the page neither builds, shows
// nor hides these controls.
inline constexpr UINT kParseCloseId = 13202;
inline constexpr UINT kParseNameLabelId = 13203;
inline constexpr UINT kParsePanelId = 13204;
inline constexpr UINT kParseNameId = 13205;
inline constexpr UINT kParseTypeId = 13206;
inline constexpr UINT kParseIgnoreRepeatId = 13207;
inline constexpr UINT kParseRtrimId = 13208;
inline constexpr UINT kParseLtrimId = 13209;
inline constexpr UINT kParseXmlId = 13210;
inline constexpr UINT kParseCountLabelId = 13211;
inline constexpr UINT kParseCountId = 13212;
// Lies apart from the popup's other ids, directly after tab 2's device combo and label (13030 and
// 13031).
inline constexpr UINT kParseBackgroundId = 13032;

// Skin texts.
inline constexpr int kTextPosTitle = 607;
// The control table writes 608 directly for the first tab button, the device labels and some
// frames, so changing this constant does not change those captions.
inline constexpr int kTextDevice = 608;
inline constexpr int kTextUsedDevices = 613;
inline constexpr int kTextSerialGroup = 635;
inline constexpr int kTextSerialPort = 636;
inline constexpr int kTextLanGroup = 637;
inline constexpr int kTextLanPort = 638;
inline constexpr int kTextCameraGroup = 639;
inline constexpr int kTextCamera = 364;
inline constexpr int kTextNoDevice = 664;
inline constexpr int kTextMonitorRefused = 670;
inline constexpr int kTextOverlayOff = 698;
inline constexpr int kTextOverlayOn = 173;
// The caption of the parsing order's frame.
inline constexpr int kTextParsingOrder = 20801;
inline constexpr int kTextProtocols[3] = {724, 725, 726};
inline constexpr int kTextItemSearch = 776;
inline constexpr int kTextNoDeviceChosen = 756;
inline constexpr int kTextAlreadyUsed = 769;
inline constexpr int kTextDigitLimit = 767;
// A write the settings file or a device's file refused.
inline constexpr int kTextSettingsNotSaved = 20704;

}  // namespace corvane::pos
