#pragma once

// Clears the screen and writes the six lines of the start banner; the cursor then stands at
// column 1 of line 7.
void ShowBanner();
