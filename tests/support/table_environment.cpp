// Linked into the suites that read the built-in tables: the constants, the
// property table and the gas constant are set up once, as the start-up
// stages do, before any test runs; fatal errors throw instead of ending the
// run.
#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "tests/support/startup_setup.h"

namespace {

struct TablesEnvironment : ::testing::Environment {
  void SetUp() override {
    setFatalHandler(throwFatalError);
    setUpTables();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

}  // namespace
