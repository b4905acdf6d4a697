// The test seam of the save code: a routine asked before each step that puts
// saved files in place (a flush, a rename, a removal), which may stop it.
#pragma once

// step names what is about to happen ("write", "sync", "commit", "place",
// "remove", "finish", "exchange", "aside"...), path what it happens to. The
// hook returns 1 to let the step run, 0 to make it fail as a failing system
// call would. A test that must see a kill ends the process in the hook.
using ACommitHook = int (*)(const char* step, const char* path);

// Installs the hook (null: none, the normal case). Returns the previous one.
ACommitHook ASetCommitHook(ACommitHook hook);
// 1 when the step may run: no hook, or the hook agrees.
int ACommitStep(const char* step, const char* path);
