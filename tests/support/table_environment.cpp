// Linked into the suites that read the built-in tables: the constants and
// the property table are set up once, as the start-up stage does, before any
// test runs; fatal errors throw instead of ending the run.
#include <gtest/gtest.h>

#include "math/constants.h"
#include "platform/fatal.h"
#include "propdata/propdata.h"

namespace {

struct TablesEnvironment : ::testing::Environment {
  void SetUp() override {
    setFatalHandler(throwFatalError);
    setMathConstantE();
    setGasConstantRbar();
    buildPropertyTable();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

}  // namespace
