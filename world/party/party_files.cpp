// The party's files in the save directory: "party.dat" with the member
// files beside it, and the files of characters that left the party.
#include <cstdio>
#include <new>
#include <string>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/files/staged_files.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/party/party_list.h"

namespace {

// Writes the party as one list file, which holds the size, the used positions and an active mark,
// plus one character file for each member, and reads it back in that order. Loading builds the
// list through ActivePC, where CreatePCFromFile leaves the new character, and then points ActivePC
// at the marked member. Saving works on a staged set, either the caller's, which the caller
// commits, or its own, committed at the end. Two bits of PartyFlags ask for the side jobs: 1 for
// saving characters held by creature definitions, 2 for removing the files of a party that no
// longer exists.
constexpr const char* kPartyMagic = "QUORVELDAN1987 DATA V1\n";

// Position 1 is "pc.dat" and position 3 is "pc3.dat".
std::string MemberPath(const char* dir, int32_t pos) {
  char path[96];
  if (pos == 1)
    std::snprintf(path, sizeof(path), "%s\\pc.dat", dir);
  else
    std::snprintf(path, sizeof(path), "%s\\pc%d.dat", dir, pos);
  return path;
}

}  // namespace

// Every file goes to a temporary name first; they take their places
// together, so a member that cannot be written keeps the previous
// "party.dat" and member files whole.
int CGame::SaveParty(CVPList* list, CStagedFiles* staged) {
  // An empty party writes nothing and counts as success, so an older "party.dat" stays where it
  // is.
  if (!list || list->GetSize() < 1) return 1;
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), ScenarioNum)) return 0;
  CStagedFiles own;
  CStagedFiles* set = staged ? staged : &own;
  const std::string partyPath = std::string(dir) + "\\party.dat";
  FILE* file = CheckedFOpen(set->Stage(partyPath.c_str()), "wb");
  if (!file) {
    PrintMessage("ERROR (SaveParty): Could not open file: %s", partyPath.c_str());
    return 0;
  }
  std::fprintf(file, "%s\nLIST: %d\n", kPartyMagic, list->GetSize());
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(list, static_cast<uint8_t>(pos));
    // Empty positions are left out, but the number is written with each member, so the gaps come
    // back on loading.
    if (!m) continue;
    std::fprintf(file, "PC: %d\n", pos);
    // The mark has no number: it belongs to the "PC:" line just before it, and LoadParty relies on
    // that order.
    if (m == ActivePC) std::fputs("ACTIVE\n", file);
    const std::string path = MemberPath(dir, pos);
    if (!SavePCFileStaged(m, set->Stage(path.c_str()), nullptr)) {
      PrintMessage("ERROR (SaveParty): Save failed for character %d (%s)", pos, path.c_str());
      std::fclose(file);
      return 0;
    }
  }
  // Closing can be the moment when buffered data fails to reach the disk, so it is checked before
  // anything is committed.
  if (!CheckedFClose(file)) {
    PrintMessage("ERROR (SaveParty): Could not write file: %s", partyPath.c_str());
    return 0;
  }
  return staged ? 1 : own.Commit();
}

// Null stands for a missing file as well as for a failed load. The list is handed to the caller
// and is not stored in PartyList here.
CVPList* CGame::LoadParty() {
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), ScenarioNum)) return nullptr;
  const std::string partyPath = std::string(dir) + "\\party.dat";
  if (!FileExists(partyPath.c_str())) return nullptr;
  CDataFileReader reader;
  if (!reader.Open(partyPath.c_str())) return nullptr;
  auto* list = new (std::nothrow) CVPList;
  if (!list) {
    PrintMessage("ERROR (LoadParty): Failed to create party object");
    return nullptr;
  }
  if (!reader.ReadListSize(list)) {
    PrintMessage("ERROR (LoadParty): Failed to get list");
    delete list;
    return nullptr;
  }
  // ActivePC points at each member while it is made; on a failure it must
  // not be left pointing into the freed list.
  auto fail = [&]() -> CVPList* {
    FreePartyList(list);
    ActivePC = nullptr;
    return nullptr;
  };
  CPCObject* first = nullptr;
  CPCObject* last = nullptr;
  CPCObject* marked = nullptr;
  while (char* key = reader.NextKeyword()) {
    if (std::string(key) == "PC:") {
      const char* rest = reader.RestOfLine();
      if (!rest) {
        PrintMessage("ERROR (LoadParty PC): Could not read line");
        return fail();
      }
      unsigned short pos = 0;
      if (std::sscanf(rest, "%hu", &pos) != 1) {
        PrintMessage("ERROR (LoadParty PC): Argument underrun");
        return fail();
      }
      // Cleared so that whatever is found there afterwards comes from this call; an older
      // character could otherwise be added to the list or deleted below.
      ActivePC = nullptr;
      int read = 0;
      const int made = pos == 1 ? CreatePCFromFile(nullptr, nullptr, &read)
                                : CreatePCFromFile(MemberPath(dir, pos).c_str(), nullptr, &read);
      CPCObject* pc = ActivePC;
      if (!made || !read || !pc) {
        PrintMessage("ERROR (LoadParty PC): Failed to load character %d", pos);
        // The character is not in the list yet, so freeing the list would not free it.
        delete pc;
        ActivePC = nullptr;
        return fail();
      }
      ActivePC = nullptr;
      // The range is tested on the full number before it is cut to 8 bits. With a list of 4, "PC:
      // 5" fails, and so does a second "PC: 2", which would otherwise replace a member and lose
      // it.
      if (pos < 1 || pos > list->GetSize() || GetPartyMemberAt(list, static_cast<uint8_t>(pos)) ||
          !list->Set(pos, pc)) {
        PrintMessage("ERROR (LoadParty PC): Failed to add to party character %d", pos);
        delete pc;
        return fail();
      }
      // The dead are kept off the map, the same state CheckPMConditions gives them.
      if (pc->Creature->CurHP < 1) pc->Creature->State = 1;
      if (!first) first = pc;
      last = pc;
    } else if (std::string(key) == "ACTIVE") {
      marked = last;
    }
  }
  // Without a mark the first member read becomes active; with several marks the last one counts. A
  // file without members is a failed load.
  CPCObject* active = marked ? marked : first;
  if (!active) return fail();
  ActivePC = active;
  if (active->Creature && active->Creature->Def) PartyTile = active->Creature->Def->Tile;
  return list;
}

int CGame::DeleteStalePartyFiles(CStagedFiles* staged) {
  if (!(PartyFlags & 2)) return 1;
  char dir[64];
  // Files are removed just when no party exists, but the request bit is cleared either way.
  if (!PartyList && GetSaveDir(dir, sizeof(dir), ScenarioNum)) {
    auto remove = [&](const std::string& path) {
      if (!FileExists(path.c_str())) return;
      if (staged)
        staged->StageRemoval(path.c_str());
      else
        ADeleteFile(path.c_str());
    };
    const std::string partyPath = std::string(dir) + "\\party.dat";
    if (FileExists(partyPath.c_str())) {
      remove(partyPath);
      // Starts at 2 because "pc.dat" at position 1 is also the file of a character without a
      // party, and it must stay.
      for (int32_t pos = 2; pos <= PartyMaxSize; ++pos) remove(MemberPath(dir, pos));
    }
  }
  PartyFlags = static_cast<uint8_t>(PartyFlags & ~2u);
  return 1;
}

int CGame::MakePCIdFileName(std::string* path, uint16_t id) {
  if (!path) return 0;
  char out[96];
  // Scenario 3 and id 12 give the prefix followed by "3\pcid12.dat".
  std::snprintf(out, sizeof(out), "%s%d\\pcid%d.dat", GetSaveDirPrefix(), ScenarioNum, id);
  *path = out;
  return 1;
}

// With a set given, the files join it and are put in place with the rest of
// the save; else they are put in place here.
int CGame::SaveCreaturePCData(CStagedFiles* set) {
  if (!(PartyFlags & 1) || !CreatureList) return 1;
  int result = 1;
  CStagedFiles own;
  CStagedFiles& staged = set ? *set : own;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* c = static_cast<CGCreature*>(CreatureList->GetList()[pos - 1]);
    if (!c || !c->Def || !c->Def->PCObject) continue;
    std::string path;
    MakePCIdFileName(&path, c->Def->PCObject->PCID);
    if (!SavePCFileStaged(c->Def->PCObject, staged.Stage(path.c_str()), nullptr)) {
      PrintMessage("ERROR (SaveCreaturePCData): Save failed for %s", path.c_str());
      // The failed file is withdrawn from the set, so the others can still be put in place and the
      // earlier file of this character is kept. The result stays 0 to report the loss.
      staged.Unstage(path.c_str());
      result = 0;
    }
  }
  if (!set && !own.Commit()) return 0;
  return result;
}
