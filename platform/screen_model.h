// A model of the text console: 80 columns by 25 lines, output wrapping after
// column 80, tab stops every 8 columns, clear-screen. Every console write goes
// through it, so that tests can see what the screen holds at any moment.
#pragma once

#include <array>
#include <string>
#include <string_view>

class ScreenModel {
 public:
  static constexpr int columns = 80;
  static constexpr int lines = 25;

  ScreenModel() { clear(); }

  void write(std::string_view text);
  void clear();

  // Line l (1-based) without its trailing blanks.
  std::string line(int l) const;
  // The lines that hold anything, counted from the top.
  int usedLines() const;
  int cursorLine() const { return row_ + 1; }
  int cursorColumn() const { return col_ + 1; }

 private:
  void put(char c);
  void newLine();

  std::array<std::array<char, columns>, lines> cells_{};
  int row_ = 0;
  int col_ = 0;
};
