#pragma once
// The program from start to end, on whatever display is installed: the
// application is initialised, the main window made from its layout, the
// message loop run until that window closes, and the forms freed (which
// saves the settings). The executable and the UI driver both run it.
void RunUnpacker();
