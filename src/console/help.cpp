// Help screens and the screen capture. Not built yet: "?" and Ctrl-F do nothing.
#include "console_display.h"

namespace quib::console {

void ConsoleDisplay::showHelp() {}
void ConsoleDisplay::captureScreen() {}

}  // namespace quib::console
