/*
 * Splits command lines in one pass from left to right, with an index that the helpers share and
 * move forward. SplitCommandLine reads the program name by its own simpler rules and leaves the
 * rest to SplitArguments, which alternates between skipping blanks and reading an argument.
 */
#include "platform/kernel/command_line.h"

namespace dvr {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view text, std::size_t* i) {
  while (*i < text.size() && IsBlank(text[*i])) ++*i;
}

// One argument from text[*i], which is not a blank.
std::string NextArgument(std::string_view text, std::size_t* i) {
  std::string arg;
  bool quoted = false;
  while (*i < text.size()) {
    char c = text[*i];
    if (c == '\\') {
      std::size_t slashes = 0;
      while (*i < text.size() && text[*i] == '\\') ++slashes, ++*i;
      // Three backslashes and a quote give one backslash and a literal quote. After an even number
      // the quote is not consumed here; the next round treats it as a delimiter.
      if (*i < text.size() && text[*i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2) {
          arg += '"';
          ++*i;
        }
      } else {
        arg.append(slashes, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && *i + 1 < text.size() && text[*i + 1] == '"') {
        arg += '"';
        *i += 2;
      } else {
        quoted = !quoted;
        ++*i;
      }
      continue;
    }
    // A quote left open makes blanks part of the argument up to the end of the text.
    if (IsBlank(c) && !quoted) break;
    arg += c;
    ++*i;
  }
  return arg;
}

}  // namespace

std::vector<std::string> SplitArguments(std::string_view arguments) {
  std::vector<std::string> args;
  std::size_t i = 0;
  // NextArgument starts on a non-blank and so consumes at least one character, which ends the
  // loop.
  for (SkipBlanks(arguments, &i); i < arguments.size(); SkipBlanks(arguments, &i)) {
    args.push_back(NextArgument(arguments, &i));
  }
  return args;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::size_t i = 0;
  SkipBlanks(line, &i);
  if (i == line.size()) return {};
  std::string program;
  bool quoted = false;
  for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else {
      program += line[i];
    }
  }
  std::vector<std::string> args{program};
  for (auto& a : SplitArguments(line.substr(i))) args.push_back(std::move(a));
  return args;
}

}  // namespace dvr
