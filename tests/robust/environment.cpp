// The constants, the property table and the gas constant are set up once, as
// the start-up stages do, before any test runs; fatal errors throw instead of
// ending the run.
#include <gtest/gtest.h>

#include "equilibrium/equilibrium.h"
#include "math/constants.h"
#include "platform/fatal.h"
#include "propdata/propdata.h"

namespace {

struct RobustEnvironment : ::testing::Environment {
  void SetUp() override {
    setFatalHandler(throwFatalError);
    setMathConstantE();
    setGasConstantRbar();
    buildPropertyTable();
    Rgas = 8.314462;
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new RobustEnvironment);

}  // namespace
