// The start-up stage runs in-process here; the stage after it is replaced by
// a stand-in that records what the screen holds when it begins.
#include <gtest/gtest.h>

#include "driver/value_notation.h"
#include "math/constants.h"
#include "platform/console.h"
#include "startup/stages.h"

namespace {

struct StageReached {};
ScreenModel screenAtMakeupStage;
bool constantsSetBeforeMakeupStage = false;

}  // namespace

void buildMakeupTables() {
  screenAtMakeupStage = consoleScreen();
  constantsSetBeforeMakeupStage = E == 2.718281828459045 && Rbar == 83.144;
  throw StageReached{};
}

namespace {

TEST(StartUp, OnlyTheDataLineStandsWhenTheMakeupStageBegins) {
  EXPECT_THROW(programMain(), StageReached);
  EXPECT_EQ(screenAtMakeupStage.usedLines(), 1);
  EXPECT_EQ(screenAtMakeupStage.line(1).rfind("Data of Appendix A in Properties of Gases and Liquids-2005, ", 0), 0u);
  EXPECT_EQ(screenAtMakeupStage.cursorLine(), 2);
  EXPECT_EQ(screenAtMakeupStage.cursorColumn(), 1);
  EXPECT_TRUE(constantsSetBeforeMakeupStage);
}

TEST(StartUp, TheValueReadersCharacterSets) {
  setValueNotationChars();
  EXPECT_EQ(DIGIT_CHARS, "0123456789");
  EXPECT_EQ(HEX_DIGIT_CHARS, "0123456789ABCDEF");
  EXPECT_EQ(NUMBER_START_CHARS, "0123456789-+.#");
  EXPECT_EQ(ESCAPE_LETTERS, std::string("nt'\"\\r"));
  EXPECT_EQ(ESCAPE_VALUES, std::string("\n\t'\"\\\r"));
}

}  // namespace
