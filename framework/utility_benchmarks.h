// The developer's test of the random generator, run from the cheat menu.
#pragma once

// Asks for a test (only 1, the random generator, exists), then for the
// iterations and the range, and prints the histogram of the draws until
// "Again? " is answered no. Any empty answer ends it. Returns 1.
int UtilityBenchmarks();
