// The text console.
//
// On a terminal, output goes straight to it, clear-screen blanks the screen
// and its scroll-back with ANSI escapes, and line input runs in raw mode
// (termios) with the editing rules of the console; the terminal's mode is
// restored after every line, on the fatal-error path and on signals. When
// stdin or stdout is not a terminal, output is plain text, clear-screen writes
// nothing, and lines are read as bytes up to the line end (CR dropped, 0x1A
// ends the input).
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_model.h"

void consoleWrite(std::string_view text);
void consoleClear();

// One typed line. Characters with codes 27 to 127 are taken and echoed while
// the cursor stands at column 78 or before; Backspace and Left arrow delete
// the last character, never before the column where the line began; Enter
// ends the line unechoed and is returned as '\n'. End of input (or Ctrl-Z,
// Ctrl-D at the keyboard) ends the line without a line end.
std::string consoleReadLine();

// Waits for Enter; the end of the input counts as Enter.
void consoleWaitForEnter();

// What the console screen holds now.
const ScreenModel& consoleScreen();
