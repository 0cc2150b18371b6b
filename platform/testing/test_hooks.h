// Hooks between the test main and the platform, resolved at link time.
//
// All are weak: a program that is not a test has neither the test main's
// definition nor (unless it uses the facility) the platform's, and the
// callers check for null before calling. The test main defines
// DvrReportTestFailure; a platform facility that keeps per-test state
// (scripted answers of message boxes and file dialogs) defines
// DvrTestCaseEnded, which the test main calls after each test.
#pragma once

extern "C" {
// Marks the running test failed with `what` (any thread).
void DvrReportTestFailure(const char* what) __attribute__((weak));
// The test that ran has ended: leftover per-test state is reported and
// dropped.
void DvrTestCaseEnded() __attribute__((weak));
// Defined by a test binary whose code keeps files in its program folder
// (pages make it their current directory and write there): each case then
// runs with a program folder of its own, a copy of the build's folder made
// of links to its files (folders are made anew, so a file a test adds stays
// its own). Only entries of the build's folder named by a true answer are
// taken; the build's own CMakeFiles and fuzz corpora never are.
bool DvrTestSharesProgramFolderEntry(const char* name) __attribute__((weak));
}
