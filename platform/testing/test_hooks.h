// Hooks between the test main and the platform, resolved at link time.
//
// Both are weak: a program that is not a test has neither the test main's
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
}
