// The POS page's skin ids (set 0) and the skin texts it shows, by the
// names its code uses. Ids that only the control table names stay numbers
// there.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::pos {

// Always shown: the six tab buttons, OK and Apply.
inline constexpr UINT kPosTab1Id = 13001;
inline constexpr UINT kPosTab2Id = 13002;
inline constexpr UINT kPosTab3Id = 13003;
inline constexpr UINT kPosTab4Id = 13004;
inline constexpr UINT kPosTab5Id = 13005;
inline constexpr UINT kPosTab6Id = 13219;
inline constexpr UINT kPosTabIds[6] = {kPosTab1Id, kPosTab2Id, kPosTab3Id, kPosTab4Id, kPosTab5Id, kPosTab6Id};
inline constexpr UINT kPosOkId = 1202;
inline constexpr UINT kPosApplyId = 1204;

// Tab 1: devices.
inline constexpr UINT kPosDeviceListId = 13008;
inline constexpr UINT kPosUsedListId = 13009;
inline constexpr UINT kPosNewDeviceId = 13011;
inline constexpr UINT kPosDeleteDeviceId = 13012;
inline constexpr UINT kPosAddUsedId = 13013;
inline constexpr UINT kPosRemoveUsedId = 13014;
inline constexpr UINT kPosParseOptionsId = 13259;

// Tab 2: parsing rules.
inline constexpr UINT kPosSectionButtonIds[9] = {13024, 13025, 13026, 13027, 13028, 13029, 13184, 13185, 13265};
inline constexpr UINT kPosParseDeviceId = 13030;
inline constexpr UINT kPosOrderFirstId = 13193;  // always "1"
inline constexpr UINT kPosOrderEditIds[6] = {13194, 13195, 13196, 13197, 13198, 13199};
inline constexpr UINT kPosOrderLastId = 13200;  // always "8"

// Tab 3: database.
inline constexpr UINT kPosDatabaseKindId = 13072;
inline constexpr UINT kPosCmsButtonId = 13238;

// Tab 4: item search.
inline constexpr UINT kPosItemListId = 13042;

// Tab 5: ports and camera text display.
inline constexpr UINT kPosTreeId = 13091;
inline constexpr UINT kPosPortDeviceId = 13092;
inline constexpr UINT kPosBaudId = 13093;
inline constexpr UINT kPosDataBitsId = 13094;
inline constexpr UINT kPosParityId = 13095;
inline constexpr UINT kPosStopBitsId = 13096;
inline constexpr UINT kPosFlowId = 13097;
inline constexpr UINT kPosProtocolId = 13153;
inline constexpr UINT kPosLanPortId = 13154;
inline constexpr UINT kPosAddressId = 13216;
inline constexpr UINT kPosPollStartId = 13217;
inline constexpr UINT kPosPollEndId = 13218;
inline constexpr UINT kPosMonitorId = 13155;
inline constexpr UINT kPosSourceId = 13102;
inline constexpr UINT kPosDeviceIdId = 13103;
inline constexpr UINT kPosSubDeviceId = 13104;
inline constexpr UINT kPosOverlayId = 13105;
inline constexpr UINT kPosYPosId = 13138;
inline constexpr UINT kPosDwellId = 13139;
inline constexpr UINT kPosLinesId = 13140;
inline constexpr UINT kPosSaveTimeId = 13172;
inline constexpr UINT kPosNoLimitId = 13149;
inline constexpr UINT kPosFontButtonId = 13148;
inline constexpr UINT kPosFontSampleId = 13147;
inline constexpr UINT kPosColorSwatchId = 13168;
inline constexpr UINT kPosImageSmallId = 13262;
inline constexpr UINT kPosImageLargeId = 13263;

// Tab 6: XML parser.
inline constexpr UINT kPosXmlDeviceId = 13232;

// The parse options popup.
inline constexpr UINT kParseOkId = 13201;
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
inline constexpr UINT kParseBackgroundId = 13032;

// Skin texts.
inline constexpr int kTextPosTitle = 607;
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
// The caption of the parsing order's eight fields (panel 13266).
inline constexpr int kTextParsingOrder = 20801;
inline constexpr int kTextProtocols[3] = {724, 725, 726};
inline constexpr int kTextItemSearch = 776;
inline constexpr int kTextNoDeviceChosen = 756;
inline constexpr int kTextAlreadyUsed = 769;
inline constexpr int kTextDigitLimit = 767;
// A write the settings file or a device's file refused.
inline constexpr int kTextSettingsNotSaved = 20704;

}  // namespace corvane::pos
