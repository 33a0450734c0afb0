// ScreenModel: the 80 x 25 text screen that every console write goes through,
// with its wrapping, tab stops, scrolling and clearing.

#include "platform/screen_model.h"

void ScreenModel::clear() {
  for (auto& row : cells_) row.fill(' ');
  row_ = 0;
  col_ = 0;
}

// The cursor to the start of the next line, scrolling at the bottom.
void ScreenModel::newLine() {
  col_ = 0;
  if (row_ + 1 < lines) {
    ++row_;
    return;
  }
  // Scroll the screen up by one line.
  for (int r = 1; r < lines; ++r) cells_[r - 1] = cells_[r];
  // The last row still holds its old text after the shift.
  cells_[lines - 1].fill(' ');
}

// One character at the cursor; line feed, carriage return, backspace and tab
// move the cursor instead.
void ScreenModel::put(char c) {
  switch (c) {
    case '\n':
      newLine();
      return;
    case '\r':
      col_ = 0;
      return;
    case '\b':
      if (col_ > 0) --col_;
      return;
    case '\t': {
      int stop = (col_ / 8 + 1) * 8;
      while (col_ < stop && col_ < columns) put(' ');
      return;
    }
    default:
      break;
  }
  cells_[row_][col_] = c;
  // Wrapping at once keeps col_ a valid index for the next character.
  if (++col_ == columns) newLine();  // wrap after column 80
}

void ScreenModel::write(std::string_view text) {
  for (char c : text) put(c);
}

std::string ScreenModel::line(int l) const {
  if (l < 1 || l > lines) return {};
  const auto& row = cells_[l - 1];
  int end = columns;
  while (end > 0 && row[end - 1] == ' ') --end;
  return std::string(row.data(), static_cast<size_t>(end));
}

int ScreenModel::usedLines() const {
  int used = 0;
  for (int l = 1; l <= lines; ++l)
    if (!line(l).empty()) used = l;
  return used;
}
