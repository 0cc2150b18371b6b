/*
 * Compiling the umbrella UI header is the whole test here.
 */
#include <gtest/gtest.h>
#include "platform/ui/ui.h"
TEST(Ui, Builds) {}
