// The sound test of the special options menu: plays the sounds of a
// scenario's sound set in each play mode.
#pragma once

int UISoundTest();
