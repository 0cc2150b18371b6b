// Scripted answers for the questions a program asks its operator: message
// boxes, file and folder choosers, colour and font choosers.
//
// When nobody can answer on screen (a headless display, or any test), each
// question is answered from a queue that the test (or whoever drives the
// program) fills beforehand, and every question is recorded, answered or
// not, so a test can check what was asked. The answers are taken in order;
// each names the kind of question it answers.
//
// A question with no answer waiting (or with an answer of another kind
// next) is answered as the operator closing the question would (Cancel,
// else No, else OK; choosers give FALSE), recorded as unanswered, written to
// standard error and, in a test, fails the running test at once through
// the test main (platform/testing/test_hooks.h): a test never hangs on a
// question nobody scripted. Answers left over when a test ends are dropped
// with a note on standard error.
//
// With a display someone looks at (SDL) and outside tests, the questions
// are real small dialogs instead and the queue is not used.
//
// Thread-safe: questions may come from any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::script {

enum class Kind { kMessageBox, kOpenFile, kSaveFile, kFolder, kColor, kFont, kMenu };

struct Question {
  Kind kind;
  std::string title;
  std::string text;   // message text; the initial file name or folder
  UINT flags = 0;     // MB_ / OFN_ / BIF_ / CC_ / CF_ flags of the call
  bool answered = false;
};

struct Answer {
  Kind kind = Kind::kMessageBox;
  bool accept = true;    // choosers: FALSE when not accepted (cancelled)
  int button = 1;        // message boxes: IDOK, IDYES, ...; menus: the command chosen
  std::string text;      // the chosen path or folder (Windows form), font face
  DWORD color = 0;       // the chosen colour (COLORREF)
  int pointSize = 0;     // the chosen font size in tenths of a point
};

void Push(const Answer& answer);
inline void AnswerMessageBox(int button) { Push(Answer{Kind::kMessageBox, true, button, {}, 0, 0}); }
inline void AnswerFile(Kind kind, const std::string& path) { Push(Answer{kind, true, 0, path, 0, 0}); }
// A pop-up menu answered with the item of command `id` (0: dismissed).
inline void ChooseMenuItem(int id) { Push(Answer{Kind::kMenu, id != 0, id, {}, 0, 0}); }
inline void CancelNext(Kind kind) { Push(Answer{kind, false, 0, {}, 0, 0}); }

// Every question asked since the last Reset, oldest first.
std::vector<Question> Asked();
// The number of answers still waiting.
size_t Pending();
// Forgets the questions and the answers.
void Reset();

// Internal, for the question dialogs: whether the script answers (true in
// tests and on a headless display); the next answer when it is of `kind`,
// recording the question either way. False when unanswered (after the
// failure was reported).
bool UseScript();
bool Take(const Question& question, Answer* answer);

}  // namespace dvr::script
