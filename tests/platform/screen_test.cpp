/*
 * These tests write text to a fresh model and check its lines, counted from 1, and the cursor's
 * next position.
 */
#include <gtest/gtest.h>

#include "platform/screen_model.h"

namespace {

TEST(ScreenModel, WrapsAfterColumn80AndStopsTabsEvery8) {
  ScreenModel s;
  s.write(std::string(85, 'x'));
  EXPECT_EQ(s.line(1), std::string(80, 'x'));
  EXPECT_EQ(s.line(2), "xxxxx");
  EXPECT_EQ(s.cursorLine(), 2);
  EXPECT_EQ(s.cursorColumn(), 6);

  s.clear();
  // From column 3 the tab moves to column 9, so six blanks precede c.
  s.write("ab\tc\n\td");
  EXPECT_EQ(s.line(1), "ab      c");
  EXPECT_EQ(s.line(2), "        d");
  EXPECT_EQ(s.cursorColumn(), 10);
}

TEST(ScreenModel, ClearBlanksAndHomes) {
  ScreenModel s;
  s.write("one\ntwo\n");
  s.clear();
  EXPECT_EQ(s.usedLines(), 0);
  EXPECT_EQ(s.cursorLine(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenModel, ScrollsPastLine25) {
  ScreenModel s;
  // Newlines 25 and 26 each scroll once, leaving row 25 blank.
  for (int i = 1; i <= 26; ++i) s.write("line " + std::to_string(i) + "\n");
  EXPECT_EQ(s.line(1), "line 3");
  EXPECT_EQ(s.line(24), "line 26");
  EXPECT_EQ(s.cursorLine(), 25);
}

TEST(ScreenModel, BackspaceEchoErasesACharacter) {
  ScreenModel s;
  // The space blanks the e; the second backspace steps back again.
  s.write("name\b \b");
  EXPECT_EQ(s.line(1), "nam");
  EXPECT_EQ(s.cursorColumn(), 4);
}

}  // namespace
