// The combined-file tool: packs directories into combined files and back,
// verifies archives against their directories and compares files and directories.
#pragma once

int UICombinedFileTool();
