// The line-feed-separated lists that the database utilities answer with
// (table names, statements).
#pragma once

#include <string>
#include <vector>

namespace corvane::pos {

// The pieces of a text between line feeds, empty ones left out.
inline std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines;
  std::string piece;
  for (const char* c = text;; ++c) {
    if (*c == '\n' || *c == '\0') {
      if (!piece.empty()) lines.push_back(piece);
      piece.clear();
      if (!*c) break;
    } else {
      piece += *c;
    }
  }
  return lines;
}

}  // namespace corvane::pos
