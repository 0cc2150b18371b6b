// WENDREL, the database utilities of the POS text capture: where each
// device keeps its transactions (database type, file or server, account),
// its XML parser file, its item search elements and its user tables, and
// the SQL and connection strings that reach them.
//
// Everything lives in the device's file "<current directory>\DV\devtype<n>.ini",
// shared with Pyrrin: section DATABASE (Type 0-4, Path, Server, Name, User,
// Password, XmlParserFile), ITEMSEARCH (Count and each 432-byte element in
// hex) and USERTABLE (Count; per root "sub count,length,name in hex"; per
// sub "length,name in hex"). Every Set reaches the file before it returns.
//
// Database types: 0 none, 1 Access (here an SQLite file PosDevice<n>.mdb in
// the chosen folder), 2 SQL Server, 3 SQL Server 2005, 4 MySQL/MariaDB.
// Connection strings are those platform/db/connection_string.h turns into
// ODBC ones; every statement is built with the dialect of the backend the
// type reaches (platform/db/dialect.h), names quoted as identifiers.
//
// Answers go into the caller's buffer; an answer that does not fit gives 0
// and an empty buffer, never a cut text (a cut statement must never run).
// Device indexes start at 1; lower ones, damaged files and counts that do
// not match what is stored give 0 without writing anything.
//
// One object per user, GUI thread. LoadData chooses the device that the
// members without a device argument answer for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/wintypes.h"

// One user-table element: a root (a table) with its sub-elements (its
// columns), or a root without subs (a one-column table). Native layout; the
// sub array of a filled record is allocated with new[] by the library and
// freed by the caller with delete[].
struct _tagUSERTABLEINFO {
  int nSubCount;
  char szName[52];
  int nLength;
  _tagUSERTABLEINFO* pSubs;
};

// One item search element, stored byte for byte.
struct _tagITEMSEARCHINFO {
  char szName[50];
  std::uint8_t byKind;
  char szValue1[50];
  char szValue2[50];
  std::uint8_t byReserved;
  char szTable[60];
  char szField[60];
  std::int16_t nPosition;
  char szText1[50];
  char szText2[50];
  char szExtra[50];
  std::uint32_t dwOption;
  std::int16_t nOptionValue;
  std::int16_t nLink;
};
static_assert(sizeof(_tagITEMSEARCHINFO) == 432);
static_assert(offsetof(_tagITEMSEARCHINFO, byKind) == 50 && offsetof(_tagITEMSEARCHINFO, szValue2) == 101 &&
              offsetof(_tagITEMSEARCHINFO, szTable) == 152 && offsetof(_tagITEMSEARCHINFO, nPosition) == 272 &&
              offsetof(_tagITEMSEARCHINFO, szExtra) == 374 && offsetof(_tagITEMSEARCHINFO, dwOption) == 424 &&
              offsetof(_tagITEMSEARCHINFO, nOptionValue) == 428 && offsetof(_tagITEMSEARCHINFO, nLink) == 430);

class CWendrelExt {
 public:
  CWendrelExt() = default;

  // Reads the device's database settings; 0 for a missing or damaged file
  // or a type outside 0-4 (the previous device stays loaded then).
  int LoadData(int device);
  int GetDatabaseType();
  // Of the loaded device; non-zero (the length) when filled. For type 1 the
  // name is the database file's path.
  unsigned long GetDatabasePath(char* buffer, unsigned long size);
  unsigned long GetDatabaseServer(char* buffer, unsigned long size);
  unsigned long GetDatabaseName(char* buffer, unsigned long size);
  unsigned long GetDatabaseUser(char* buffer, unsigned long size);
  unsigned long GetDatabasePassword(char* buffer, unsigned long size);
  // `use` 0 stores type 0; texts the type does not need may be null.
  void SetUseDatabase(int device, int use, int type, const char* pathOrServer, const char* name, const char* user,
                      const char* password);
  // Type 1: makes the device's empty database file, asking `question`
  // (Yes/No) first when it exists; 1 made, 0 not.
  int CreateDatabase(int device, int type, const char* question);
  unsigned long GetConnectionString(char* buffer, unsigned long size);
  unsigned long GetTableName(char* buffer, unsigned long size);
  unsigned long GetCreateDatabaseQuery(int type, const char* name, char* buffer, unsigned long size);
  unsigned long GetCreateQuery(int type, char* buffer, unsigned long size);
  unsigned long GetDropQuery(int type, char* buffer, unsigned long size);

  int GetXmlParserFile(int device, char* buffer, unsigned long size);
  void SetXmlParserFile(int device, const char* path);
  int GetUseXmlParser(int device);
  int GetUseUserTable(int device);
  int GetDatabaseTypeEx(int device);

  unsigned long GetUserTableElementsCount(int device);
  // Fills up to `count` records; 0 when the stored tree is damaged.
  unsigned long GetUserTableElements(int device, _tagUSERTABLEINFO* elements, unsigned long count);
  // 1 when the tree is stored, 0 when the device's file refused it (it
  // then holds the tree it held).
  int SetUserTableElements(int device, const _tagUSERTABLEINFO* elements, unsigned long count);
  // Table names, one per line; statements, one per line.
  unsigned long GetUserTableNamesByElements(int device, char* buffer, unsigned long size,
                                            const _tagUSERTABLEINFO* elements, unsigned long count);
  unsigned long GetUserTableNames(int device, char* buffer, unsigned long size);
  unsigned long GetUserCreateQueryTest(int device, const _tagUSERTABLEINFO* elements, unsigned long count,
                                       char* buffer, unsigned long size);
  unsigned long GetUserDropQueryEx(int device, char* buffer, unsigned long size);
  unsigned long GetUserFieldsByTable(int device, const char* table, char* buffer, unsigned long size);

  unsigned long GetItemSearchElementsCount(int device);
  int GetItemSearchElementByIndex(int device, unsigned int index, _tagITEMSEARCHINFO* element);
  void SetItemSearchElement(int device, const _tagITEMSEARCHINFO* elements, unsigned long count);

 private:
  int m_nDevice = 0;
  int m_nType = 0;
  char m_szPath[260] = {};
  char m_szServer[260] = {};
  char m_szName[260] = {};
  char m_szUser[260] = {};
  char m_szPassword[260] = {};
};
