#include <gtest/gtest.h>
TEST(GridView, Placeholder) {}
