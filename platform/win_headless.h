// The headless driver: snapshots of the frame and the hooks a test uses to
// run the headless back end (reset, scripts, injected input, limits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_window.h"

namespace win {

// ---- headless driver --------------------------------------------------------
// What the snapshot's .txt holds: the lines the player can read and page back through.
using SnapTextProvider = std::vector<std::string> (*)();
void SetSnapTextProvider(SnapTextProvider provider);
// Writes NAME.png and NAME.txt into the output directory (headless only).
bool Snap(const char* name);
// Whether the engine reads a key now and has none waiting: during a timed
// wait (a flight's step, an effect) the driver hands the next scripted event
// over only then, as a key pressed then would be read.
using InputWantedProvider = bool (*)();
void SetInputWantedProvider(InputWantedProvider provider);
// How the input file answers a plug-in's question: -1 when no input file
// plays (the player is asked), 1 when it holds "allow plugins", else 0. A
// run from an input file never asks, so the player's earlier answers change
// none of its screens.
int ScriptedPlugInConsent();

namespace headless {
// A fresh headless back end for a unit test: no window, no timers, clock at
// the start time, no script. Virtual start time "HH:MM:SS.mmm".
void ResetForTest(const char* startTime = "12:00:00.000", int screenW = 1024, int screenH = 768);
// Script text in the DRELM_INPUT format.
bool LoadScript(const std::string& text);
// Delivers a message at a virtual time (ms since start); hwnd may be any value.
void InjectMessage(uint32_t atMs, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void InjectKey(uint32_t atMs, UINT virtualKey);
uint32_t Now();
void SetOutputDir(const char* dir);
void SetClipboard(const char* text, bool holdsText = true);
// Limits that end a runaway run.
void SetLimits(uint64_t maxMessages, uint64_t maxVirtualMs);
// Makes the next window creations fail (to test a failing start).
void FailWindowCreation(bool fail);
}  // namespace headless

}  // namespace win
