// Saving the game: the save offered on quitting, the named saves (a copy of
// the current save directory or one combined file), and the save names the
// game keeps for its choosers.
#include <cstring>
#include <new>
#include <string>

#include "data/maps/map_game_data.h"
#include "data/saves/save_dirs.h"
#include "framework/files/combined_file.h"
#include "framework/files/commit_hook.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/files/staged_files.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"

namespace {

// *target becomes an owned copy of text (null for null); 0 when the copy fails.
int UpdateAllocString(char** target, const char* text) {
  char* copy = nullptr;
  if (text) {
    size_t length = std::strlen(text);
    copy = new (std::nothrow) char[length + 1];
    if (!copy) return 0;
    std::memcpy(copy, text, length + 1);
  }
  delete[] * target;
  *target = copy;
  return 1;
}

}  // namespace

int CGame::AskSaveGame() {
  if (MapGameData && MapGameData->Save == 0) {
    if (Verbosity == 1)
      PrintMessage("SAVE: ONLY OUTDOORS!");
    else if (Verbosity >= 2)
      PrintMessage("SAVE: NOT HERE!");
    return 1;
  }
  if (PartySplit) {
    PrintMessage("SAVE: NOT WHEN PARTY SPLIT!");
    return 1;
  }
  if (AttackStateOn && CheckDangerNearby(0)) {
    PrintMessage("SAVE: NOT WHEN DANGER NEARBY!");
    return 1;
  }
  PrintMessageNNL("Do you wish to save the game? ");
  if (!AskYesNo()) return 1;
  return SaveCurrentGame() ? 1 : 0;
}

int CGame::SaveNamedGame() {
  auto refuse = [this](const char* text) {
    PrintMessage("%s", text);
    ReturnToPrompt();
    return 2;
  };
  if (MapGameData && MapGameData->Save == 0) return refuse("NOT HERE!");
  if (PartySplit) return refuse("NOT WHEN PARTY SPLIT!");
  if (AttackStateOn && CheckDangerNearby(0)) return refuse("NOT WHEN DANGER NEARBY!");
  std::string path, name = NamedSavePath ? NamedSavePath : "";
  if (!PromptSaveName(&path, 0, &name)) {
    ReturnToPrompt();
    return 2;
  }
  // The chooser offers the name as the player typed it next time.
  UpdateAllocString(&NamedSavePath, name.c_str());
  if (CFSave) {
    const char* ext = GetFileExtension(path.c_str());
    if (!ext || std::strcmp(ext, "cf") != 0) path += ".cf";
  }
  const bool existed = FileExists(path.c_str()) != 0;
  if (existed) {
    PrintMessageNNL("Save exists, overwrite? ");
    if (!AskYesNo()) {
      ReturnToPrompt();
      return 2;
    }
  }
  // From here on the save's files and the named save are looked up by name
  // many times: each directory is read once for all of them.
  CFileLookupScope lookups;
  if (!SaveCurrentGame()) {
    PrintMessage("ERROR (SaveNamedGame): Could not save game");
    ReturnToPrompt();
    return 0;
  }
  char dir[64];
  GetSaveDir(dir, sizeof(dir), ScenarioNum);
  // The copy is made whole beside the old save, which it replaces only then.
  std::string fresh = path + CStagedFiles::kStageSuffix;
  if (FileExists(fresh.c_str()) &&
      !(AIsDirectory(fresh.c_str()) ? ADeleteDir(fresh.c_str()) : ADeleteFile(fresh.c_str()))) {
    PrintMessage("ERROR (SaveNamedGame): Could not delete %s", fresh.c_str());
    ReturnToPrompt();
    return 0;
  }
  if (!CFSave) {
    if (!ACopyDir(dir, fresh.c_str())) {
      ADeleteDir(fresh.c_str());
      PrintMessage("ERROR (SaveNamedGame): Could not copy directory %s to %s", dir, path.c_str());
      ReturnToPrompt();
      return 0;
    }
    // The copy is flushed to the disk and takes the old save's place in
    // one step (a file of the save's name included).
    if (!AReplaceDir(fresh.c_str(), path.c_str())) {
      ADeleteDir(fresh.c_str());
      PrintMessage("ERROR (SaveNamedGame): Could not delete %s", path.c_str());
      ReturnToPrompt();
      return 0;
    }
  } else {
    // The archive's write keeps its descriptor for the flush.
    AKeepForSync(fresh.c_str());
    if (!CFCombineDirFiles(dir, fresh.c_str()) || !FileExists(fresh.c_str()) ||
        !ACommitStep("sync", fresh.c_str()) || !ASyncFile(fresh.c_str()) || !ACommitStep("place", path.c_str()) ||
        !AReplaceFile(fresh.c_str(), path.c_str())) {
      AReleaseKept(fresh.c_str());
      if (FileExists(fresh.c_str())) ADeleteFile(fresh.c_str());
      PrintMessage("ERROR (SaveNamedGame): Failed to combine %s to %s", dir, path.c_str());
      ReturnToPrompt();
      return 0;
    }
    ASyncDir(AParentDir(path.c_str()).c_str());
  }
  if (!NamedSavePath2) UpdateAllocString(&NamedSavePath2, NamedSavePath);
  ReturnToPrompt();
  return 1;
}

void CGame::SetSaveAllowed(uint8_t allowed) {
  if (MapGameData) MapGameData->Save = allowed;
}

int CGame::SetLoadName(const char* name) { return UpdateAllocString(&NamedSavePath2, name); }
int CGame::SetNamedSavePath(const char* name) { return UpdateAllocString(&NamedSavePath, name); }

int CGame::GetNamedSavePath(char** path) {
  if (!path) return 0;
  return UpdateAllocString(path, NamedSavePath);
}

int CGame::ReturnToPrompt() {
  PrintMessageNNL("CMD: ");
  if (MainTextDisplay) MainTextDisplay->ResetPauseCount();
  return 1;
}
