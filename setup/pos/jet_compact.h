// Compacting a device's Access database file. The database files of this
// suite are SQLite files under their Jet names, so what stands in for the
// Jet provider is SQLite itself: the compacted copy is made with VACUUM INTO,
// from the source opened read-only.
#pragma once

namespace corvane::pos {

// The engine type that GetJetEngineType gives for every database file the
// suite can open (the number Jet uses for its 4.x file format).
inline constexpr int kJetEngineTypeSqlite = 5;

// Writes a compacted copy of the database at `source` to `destination`
// (Windows paths). The destination file is deleted first; the source is
// left untouched. COM is initialised for the call and uninitialised only
// when this call was the one that initialised it. 1 on success, 0 on any
// failure (null paths, a source that is no database, a missing folder).
int CompactJetDatabase(const char* source, const char* destination);

// kJetEngineTypeSqlite for a file that begins with the SQLite header; 0 for
// any other file, a missing one or a null path.
int GetJetEngineType(const char* path);

// Compacts the database at `path` in place: into a new temporary file in
// the database's own folder, which then replaces the database with one
// rename. Until that rename the original is untouched; on any failure the
// temporary file is removed and the original stays as it was. True on
// success.
bool CompactDatabaseFileInPlace(const char* path);

}  // namespace corvane::pos
