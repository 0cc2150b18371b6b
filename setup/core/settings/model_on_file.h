// Test support: a settings model on "Tobrin.dat" of the test's Windows
// directory, for the tests that write the file's text and read it back
// through the model.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/test_file.h"

namespace corvane::testing {

class ModelOnFile : public ::testing::Test {
 protected:
  // `text` becomes the file's whole content and the model is pointed at it.
  void Open(const std::string& text) {
    PutFile(text);
    model.Init("Tobrin.dat", FALSE);
  }
  CConfigData model;
};

}  // namespace corvane::testing
