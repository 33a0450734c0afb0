// The text console.
//
// On a terminal, output goes straight to it, clear-screen blanks the screen
// and its scroll-back with ANSI escapes, and line input runs in raw mode
// (termios) with the editing rules of the console; the user's mode of the
// terminal is back after every line, at the exit, on the fatal-error path,
// on signals and while the program is stopped (Ctrl-Z). When
// stdin or stdout is not a terminal, output is plain text, clear-screen writes
// nothing, and lines are read as bytes up to the line end (CR dropped, 0x1A
// ends the input).
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_model.h"

void consoleWrite(std::string_view text);
void consoleClear();

// One typed line. Printable characters are taken and echoed while the
// cursor stands at column 78 or before; Backspace and Left arrow delete the
// last character, never before the column where the line began; Enter ends
// the line unechoed and is returned as '\n'. End of input (or Ctrl-D, or a
// Ctrl-Z that the terminal passes on as a byte) ends the line without a line
// end. An Escape typed alone is ignored. Stopped with Ctrl-Z and continued,
// the line goes on where it was.
std::string consoleReadLine();

// Waits for Enter; the end of the input counts as Enter.
void consoleWaitForEnter();

// From now until the program ends, keys typed at the terminal are not
// echoed, so that they cannot garble what the program still shows. Nothing
// changes when the input is not a terminal.
void consoleHideTypedKeys();

// What the console screen holds now.
const ScreenModel& consoleScreen();
