// A library for the module tests: two functions by name and the same two
// (swapped, so the test can tell lookups apart) in the ordinal table.
#include "platform/kernel/module.h"

extern "C" int KernelTestAdd(int a, int b) { return a + b; }
extern "C" int KernelTestMultiply(int a, int b) { return a * b; }

extern "C" const DvrOrdinalExport dvr_ordinal_table[] = {
    {1, reinterpret_cast<FARPROC>(&KernelTestMultiply)},
    {7, reinterpret_cast<FARPROC>(&KernelTestAdd)},
    {0, nullptr},
};
