// The POS page's ids of its database, item search and XML parser tabs.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::pos {

// Tab 3: database.
inline constexpr UINT kPosDatabaseDeviceId = 13071;
inline constexpr UINT kPosDatabaseServerId = 13077;
inline constexpr UINT kPosDatabaseNameId = 13078;
inline constexpr UINT kPosDatabaseUserId = 13079;
inline constexpr UINT kPosDatabasePasswordId = 13080;
inline constexpr UINT kPosCreateDatabaseId = 13081;
inline constexpr UINT kPosConnectDatabaseId = 13082;
inline constexpr UINT kPosCompactDatabaseId = 13083;
inline constexpr UINT kPosDatabasePathId = 13085;
inline constexpr UINT kPosBrowseDatabaseId = 13086;
inline constexpr UINT kPosTransactionToolId = 13181;

// Tab 4: item search.
inline constexpr UINT kPosNewItemId = 13043;
inline constexpr UINT kPosEditItemId = 13044;
inline constexpr UINT kPosDeleteItemId = 13045;
inline constexpr UINT kPosItemDeviceId = 13059;

// Tab 6: XML parser.
inline constexpr UINT kPosXmlFileId = 13108;
inline constexpr UINT kPosXmlBrowseId = 13109;
inline constexpr UINT kPosXmlInfoId = 13110;
inline constexpr UINT kPosUseDbXmlId = 13112;
inline constexpr UINT kPosDbXmlFileId = 13113;
inline constexpr UINT kPosDbXmlBrowseId = 13114;
inline constexpr UINT kPosDbXmlInfoId = 13115;
inline constexpr UINT kPosUseUserTablesId = 13116;
inline constexpr UINT kPosUserTablesId = 13117;

// Skin text of the XML parser tab's two information buttons.
inline constexpr int kTextXmlInfo = 754;

}  // namespace corvane::pos
