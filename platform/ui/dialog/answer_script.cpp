/*
 * Holds one process-wide script: a queue of prepared answers and a record of the questions asked,
 * both behind one mutex. A test fills the queue with Push, a dialog that finds UseScript true
 * calls Take, and the test then reads Asked and Pending. DvrTestCaseEnded empties both lists so
 * that nothing carries over to the next test.
 */
#include "platform/ui/dialog/answer_script.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/testing/test_hooks.h"
#include "platform/ui/core/display_port.h"

namespace dvr::script {
namespace {

struct Script {
  std::mutex lock;
  std::deque<Answer> answers;
  std::vector<Question> asked;
};

Script& TheScript() {
  static auto* script = new Script;
  return *script;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kMessageBox: return "message box";
    case Kind::kOpenFile: return "open-file dialog";
    case Kind::kSaveFile: return "save-file dialog";
    case Kind::kFolder: return "folder browser";
    case Kind::kColor: return "colour chooser";
    case Kind::kFont: return "font chooser";
    case Kind::kMenu: return "pop-up menu";
  }
  return "question";
}

// The hook's address serves as the flag, without calling it: non-null means the program was linked
// with one.
bool InTest() { return &DvrReportTestFailure != nullptr; }

// Someone can answer on screen only where the display shows windows.
bool ScreenPresent() { return ui::Display().ShowsOnScreen(); }

}  // namespace

void Push(const Answer& answer) {
  Script& s = TheScript();
  std::lock_guard guard(s.lock);
  s.answers.push_back(answer);
}

std::vector<Question> Asked() {
  Script& s = TheScript();
  std::lock_guard guard(s.lock);
  return s.asked;
}

size_t Pending() {
  Script& s = TheScript();
  std::lock_guard guard(s.lock);
  return s.answers.size();
}

void Reset() {
  Script& s = TheScript();
  std::lock_guard guard(s.lock);
  s.answers.clear();
  s.asked.clear();
}

bool UseScript() { return InTest() || !ScreenPresent(); }

bool Take(const Question& question, Answer* answer) {
  Script& s = TheScript();
  bool found = false;
  {
    std::lock_guard guard(s.lock);
    Question q = question;
    // Only the front answer is considered. With a folder answer in front, a message box question
    // goes unanswered and the folder answer stays queued for a later folder question.
    if (!s.answers.empty() && s.answers.front().kind == question.kind) {
      *answer = s.answers.front();
      s.answers.pop_front();
      // This says an answer was found, even one that cancels the dialog.
      q.answered = found = true;
    }
    s.asked.push_back(std::move(q));
  }
  if (found) return true;
  // Reporting happens after the lock is released, so a failure hook that calls Asked or Pending
  // does not deadlock.
  std::string what = std::string("unanswered ") + KindName(question.kind) + " \"" + question.title + "\": " +
                     question.text;
  std::fprintf(stderr, "%s\n", what.c_str());
  if (InTest()) DvrReportTestFailure(what.c_str());
  return false;
}

}  // namespace dvr::script

// Called by the test main after each test.
extern "C" void DvrTestCaseEnded() {
  dvr::script::Script& s = dvr::script::TheScript();
  std::lock_guard guard(s.lock);
  if (!s.answers.empty()) {
    std::fprintf(stderr, "%zu scripted answer(s) were never asked for\n", s.answers.size());
  }
  s.answers.clear();
  s.asked.clear();
}
