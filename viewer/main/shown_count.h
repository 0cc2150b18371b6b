// Pictures the tiles have shown, counted for a process outside: a measuring
// run names a file in DVR_SHOWN_COUNT, and the program keeps the number of
// pictures its tiles have handed to the display there, as one 64-bit
// little-endian counter mapped into memory, so that the run reads it at
// any moment without asking the program anything (bench/lyskor_process.sh
// holds it against the pictures the recorders sent). Without the variable
// nothing is counted.
#pragma once

// Before the application starts. FALSE when the variable names a file that
// cannot be made.
bool InstallShownCount();
