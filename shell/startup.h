// Start-up and shut-down: the steps between the exported entry and CGameUI.
#pragma once

class CGameUI;

extern const char* gCommandLine;
extern CGameUI* gMainUI;

int AppInit(const char* commandLine);
void AppExit();
int CreateGameUI();
void DestroyGameUI();
const char* GetCmdLine();
void GameUIInitHook();
