// A device's user tables (an element tree: each root a table, its subs the
// columns) and its item search elements.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "outside/wendrel/wendrel.h"
#include "outside/wendrel/wendrel_files.h"
#include "platform/db/dialect.h"

using namespace wendrel::detail;
using dvr::db::Backend;

namespace {

constexpr const char* kUserTable = "USERTABLE";
constexpr const char* kItemSearch = "ITEMSEARCH";

// `length` is the declared width of the column in characters, not the length of `name`.
struct Column {
  std::string name;
  int length = 0;
};
// The root names the table. With no subs it also serves as the table's single column, which is
// when its length matters for the SQL.
struct Table {
  Column root;
  std::vector<Column> subs;
};

// The field may come from a caller without a terminator, so the scan stops after 51 characters.
// That also keeps each stored name short enough to be read back.
std::string NameOf(const char (&field)[52]) { return std::string(field, strnlen(field, sizeof field - 1)); }

// "<length>,<name in hex>"; false when damaged.
bool ParseColumn(const std::string& text, Column* column) {
  const size_t comma = text.find(',');
  // A leading comma is refused here because strtol would read no digits and stop right at it,
  // which the test below would take for a proper number.
  if (comma == std::string::npos || comma == 0) return false;
  char* end = nullptr;
  column->length = static_cast<int>(std::strtol(text.c_str(), &end, 10));
  // The number must reach exactly to the comma, so "12x,41" is damaged while "12,41" gives length
  // 12 and the name "A".
  if (end != text.c_str() + comma) return false;
  const std::string hex = text.substr(comma + 1);
  // At most 51 bytes, because GetUserTableElements copies the name with its zero into a 52-byte
  // field without a further check.
  if (hex.size() % 2 || hex.size() / 2 > 51) return false;
  std::string name(hex.size() / 2, '\0');
  if (!Unhex(hex, name.data(), name.size())) return false;
  column->name = name;
  return true;
}

// The stored tree; false (and nothing) when any part is damaged.
bool StoredTables(int device, std::vector<Table>* tables) {
  tables->clear();
  if (device < 1) return false;
  // A missing Count reads as 0, so a device without user tables gives true and an empty tree,
  // unlike a damaged one.
  const int count = ReadNumber(kUserTable, "Count", device);
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    // Key "i" holds a root and "i.j" its sub j. The line "2,10,4F72646572" means two subs, length
    // 10 and the name "Order".
    const std::string line = Read(kUserTable, std::to_string(i).c_str(), device);
    const size_t comma = line.find(',');
    char* end = nullptr;
    const long subs = std::strtol(line.c_str(), &end, 10);
    Table table;
    if (comma == std::string::npos || end != line.c_str() + comma || subs < 0 ||
        !ParseColumn(line.substr(comma + 1), &table.root)) {
      tables->clear();
      return false;
    }
    for (long j = 0; j < subs; ++j) {
      Column column;
      // A sub that is not stored reads as an empty text, which ParseColumn refuses; a sub count
      // larger than what is stored thus discards the whole tree.
      if (!ParseColumn(Read(kUserTable, (std::to_string(i) + "." + std::to_string(j)).c_str(), device), &column)) {
        tables->clear();
        return false;
      }
      table.subs.push_back(column);
    }
    tables->push_back(std::move(table));
  }
  return true;
}

// Copies the caller's records into strings of its own and takes no ownership. Null `elements`
// gives no tables, and a sub count with a null pSubs gives a table without subs. Only two levels
// are read: the pSubs of a sub is ignored.
std::vector<Table> TablesOf(const _tagUSERTABLEINFO* elements, unsigned long count) {
  std::vector<Table> tables;
  for (unsigned long i = 0; elements && i < count; ++i) {
    Table table{{NameOf(elements[i].szName), elements[i].nLength}, {}};
    for (int j = 0; j < elements[i].nSubCount && elements[i].pSubs; ++j) {
      table.subs.push_back({NameOf(elements[i].pSubs[j].szName), elements[i].pSubs[j].nLength});
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

// The device number keeps equal table names of different devices apart in a shared database:
// "Order" of device 3 becomes "UT3_Order".
std::string TableName(int device, const Table& table) { return "UT" + std::to_string(device) + "_" + table.root.name; }

std::vector<Column> ColumnsOf(const Table& table) {
  return table.subs.empty() ? std::vector<Column>{table.root} : table.subs;
}

// Uses the type stored for this device, whichever device is loaded. Type 0 gets the SQL Server
// dialect.
Backend BackendOfDevice(CWendrelExt& wendrel, int device) {
  const int type = wendrel.GetDatabaseTypeEx(device);
  if (type == 1) return Backend::kSqlite;
  if (type == 4) return Backend::kMariaDb;
  return dvr::db::SqlServerBackend();
}

// The line break goes between entries, with none after the last.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

unsigned long CWendrelExt::GetUserTableElementsCount(int device) {
  std::vector<Table> tables;
  return StoredTables(device, &tables) ? static_cast<unsigned long>(tables.size()) : 0;
}

int CWendrelExt::GetUseUserTable(int device) { return GetUserTableElementsCount(device) > 0 ? 1 : 0; }

unsigned long CWendrelExt::GetUserTableElements(int device, _tagUSERTABLEINFO* elements, unsigned long count) {
  std::vector<Table> tables;
  if (!elements || !StoredTables(device, &tables)) return 0;
  unsigned long filled = 0;
  // Stops at the smaller of the caller's room and the stored tables, so the result can be lower
  // than GetUserTableElementsCount.
  for (; filled < count && filled < tables.size(); ++filled) {
    const Table& table = tables[filled];
    _tagUSERTABLEINFO& out = elements[filled];
    // Overwrites whatever the record held, including pSubs, without freeing it; a record that is
    // used again needs its old array deleted first.
    out = _tagUSERTABLEINFO{};
    std::memcpy(out.szName, table.root.name.c_str(), table.root.name.size() + 1);
    out.nLength = table.root.length;
    out.nSubCount = static_cast<int>(table.subs.size());
    // pSubs stays null here, so the caller may use delete[] on each filled record alike.
    if (table.subs.empty()) continue;
    // The trailing parentheses zero the array, which leaves each sub with no subs and a null
    // pointer of its own.
    out.pSubs = new _tagUSERTABLEINFO[table.subs.size()]();
    for (size_t j = 0; j < table.subs.size(); ++j) {
      std::memcpy(out.pSubs[j].szName, table.subs[j].name.c_str(), table.subs[j].name.size() + 1);
      out.pSubs[j].nLength = table.subs[j].length;
    }
  }
  return filled;
}

int CWendrelExt::SetUserTableElements(int device, const _tagUSERTABLEINFO* elements, unsigned long count) {
  if (device < 1) return 0;
  const std::vector<Table> tables = TablesOf(elements, count);
  // Null `elements` or a count of 0 stores "Count=0", which clears the tree.
  std::string lines = "Count=" + std::to_string(tables.size());
  // The zero that ends an entry must be pushed as a character; appending the literal "\0" would
  // add nothing.
  lines.push_back('\0');
  auto column = [](const Column& c) { return std::to_string(c.length) + "," + Hex(c.name.data(), c.name.size()); };
  for (size_t i = 0; i < tables.size(); ++i) {
    // A table "Order" of length 0 with one column "Name" of length 20 is stored as
    // "0=1,0,4F72646572" and "0.0=20,4E616D65". Hex keeps commas, quotes and line breaks in names
    // from disturbing the format that StoredTables reads.
    lines += std::to_string(i) + "=" + std::to_string(tables[i].subs.size()) + "," + column(tables[i].root);
    lines.push_back('\0');
    for (size_t j = 0; j < tables[i].subs.size(); ++j) {
      lines += std::to_string(i) + "." + std::to_string(j) + "=" + column(tables[i].subs[j]);
      lines.push_back('\0');
    }
  }
  // The section is replaced as a whole, so no keys of an earlier, larger tree remain behind the
  // new Count.
  return WriteSection(kUserTable, lines, device) ? 1 : 0;
}

// Works on the records passed in, which need not be stored; GetUserTableNames gives the same form
// for the stored tree.
unsigned long CWendrelExt::GetUserTableNamesByElements(int device, char* buffer, unsigned long size,
                                                       const _tagUSERTABLEINFO* elements, unsigned long count) {
  std::vector<std::string> names;
  if (device >= 1) {
    for (const Table& table : TablesOf(elements, count)) names.push_back(TableName(device, table));
  }
  return Answer(Lines(names), buffer, size);
}

unsigned long CWendrelExt::GetUserTableNames(int device, char* buffer, unsigned long size) {
  std::vector<Table> tables;
  std::vector<std::string> names;
  if (StoredTables(device, &tables)) {
    for (const Table& table : tables) names.push_back(TableName(device, table));
  }
  return Answer(Lines(names), buffer, size);
}

unsigned long CWendrelExt::GetUserCreateQueryTest(int device, const _tagUSERTABLEINFO* elements, unsigned long count,
                                                  char* buffer, unsigned long size) {
  if (device < 1) return Answer("", buffer, size);
  const Backend backend = BackendOfDevice(*this, device);
  std::vector<std::string> statements;
  for (const Table& table : TablesOf(elements, count)) {
    std::string columns;
    for (const Column& column : ColumnsOf(table)) {
      if (!columns.empty()) columns += ", ";
      // A length of 0 or less gets a width of 255, so an unset length still makes a valid column.
      const int length = column.length > 0 ? column.length : 255;
      columns += dvr::db::QuoteIdentifier(backend, column.name) + " VARCHAR(" + std::to_string(length) + ")";
    }
    statements.push_back("CREATE TABLE " + dvr::db::QuoteIdentifier(backend, TableName(device, table)) + " (" +
                         columns + ")");
  }
  return Answer(Lines(statements), buffer, size);
}

// The names come from the stored tree, so these statements must be fetched before
// SetUserTableElements replaces it; afterwards tables that were taken out can no longer be named.
unsigned long CWendrelExt::GetUserDropQueryEx(int device, char* buffer, unsigned long size) {
  std::vector<Table> tables;
  std::vector<std::string> statements;
  if (StoredTables(device, &tables)) {
    const Backend backend = BackendOfDevice(*this, device);
    for (const Table& table : tables) statements.push_back(dvr::db::DropTableStatement(backend, TableName(device, table)));
  }
  return Answer(Lines(statements), buffer, size);
}

unsigned long CWendrelExt::GetUserFieldsByTable(int device, const char* table, char* buffer, unsigned long size) {
  std::vector<Table> tables;
  std::vector<std::string> fields;
  if (table && StoredTables(device, &tables)) {
    for (const Table& t : tables) {
      // The full name is expected, as GetUserTableNames gives it, and case counts: "UT3_Order"
      // matches where "Order" does not. The loop goes on after a match, so roots with equal names
      // add their fields together.
      if (TableName(device, t) != table) continue;
      for (const Column& column : ColumnsOf(t)) fields.push_back(column.name);
    }
  }
  return Answer(Lines(fields), buffer, size);
}

// This is the stored Count, taken without reading the elements; one of them can still be refused
// by GetItemSearchElementByIndex.
unsigned long CWendrelExt::GetItemSearchElementsCount(int device) {
  if (device < 1) return 0;
  const int count = ReadNumber(kItemSearch, "Count", device);
  return count > 0 ? static_cast<unsigned long>(count) : 0;
}

int CWendrelExt::GetItemSearchElementByIndex(int device, unsigned int index, _tagITEMSEARCHINFO* element) {
  if (!element || index >= GetItemSearchElementsCount(device)) return 0;
  _tagITEMSEARCHINFO read{};
  // Needs exactly 864 hex digits for the 432 bytes, so a missing key fails too. Decoding goes into
  // a local, and the caller's element stays untouched on failure.
  if (!Unhex(Read(kItemSearch, std::to_string(index).c_str(), device), &read, sizeof read)) return 0;
  *element = read;
  return 1;
}

void CWendrelExt::SetItemSearchElement(int device, const _tagITEMSEARCHINFO* elements, unsigned long count) {
  // Null is allowed together with a count of 0, which stores an empty list.
  if (device < 1 || (!elements && count)) return;
  std::string lines = "Count=" + std::to_string(count);
  lines.push_back('\0');
  for (unsigned long i = 0; i < count; ++i) {
    // The record is stored with all its bytes, including those behind the terminators of its
    // texts, so a change to the struct's layout would make stored elements unreadable or shift
    // their fields.
    lines += std::to_string(i) + "=" + Hex(&elements[i], sizeof elements[i]);
    lines.push_back('\0');
  }
  WriteSection(kItemSearch, lines, device);
}
