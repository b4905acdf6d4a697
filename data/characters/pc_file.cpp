// The PC file: SavePC, LoadPC and the readers and writers of its compound lines.
#include "data/characters/pc_file.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/container_entries.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/tile_keywords.h"
#include "data/maps/vehicle_line.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/lists/b_list.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/sized_lists.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_array.h"
#include "framework/text/field_readers.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// Writes a character as a text file of keyword lines and reads it back. SavePC checks the
// character, has WritePCFile write a staged file and commits it once that has closed without
// error; SavePCFileStaged leaves the commit to its caller. LoadPC follows the section marks and
// hands each key to the reader of the current section, which stores straight into the character.
// The compound lines have load and save functions in pairs, whose formats must change together.
// Lines about an item depend on the item read last, which an InvReadState remembers.
constexpr char kMagicLine[] = "QUORVELDAN1987 DATA V1\n";
constexpr int kMaxSpells = 4096;
constexpr size_t kMaxNameLength = 511;
// Largest size taken from a FLAGS:, MORALE: or INV: line, tested while the number still has 64
// bits.
constexpr int64_t kMaxCount = 65535;

// The section decides what a word means: INV: is the vehicle's cargo in kCharacter and the
// character's own items in kInventory.
enum Section { kGeneral, kCharacter, kInventory };

// The words of a compound line, a ";" always a token of its own.
std::vector<std::string> Tokens(const std::string& line) {
  // "GR 2;PTS 5" gives the five tokens GR, 2, ;, PTS and 5. The separator needs no blanks around
  // it, which suits the writers here, as they put it directly behind a value.
  std::vector<std::string> tokens;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == ';') {
      if (!word.empty()) tokens.push_back(word);
      word.clear();
      if (c == ';') tokens.emplace_back(";");
    } else {
      word += c;
    }
  }
  // The last word has no separator behind it and is added here.
  if (!word.empty()) tokens.push_back(word);
  return tokens;
}

// The numbers of the rest of the line; how many were read.
int LineNumbers(CDataFileReader* reader, int64_t* values, int max) {
  const char* rest = reader->RestOfLine();
  // A short line fills only the first values, so callers look at the count before they use a
  // value.
  return rest ? ParseNumbers(rest, values, max) : 0;
}

// "a number and a terrain keyword or number" of BDEF: and DEF:.
void ReadTileAndTerrain(CDataFileReader* reader, uint16_t* tile, uint16_t* terrain) {
  const char* rest = reader->RestOfLine();
  if (!rest) return;
  int64_t value = 0;
  const char* after = nullptr;
  // Without a leading number neither target changes.
  if (ParseNumbers(rest, &value, 1, &after) != 1) return;
  *tile = ToU16(value);
  while (*after == ' ' || *after == '\t') ++after;
  // A line with the tile alone keeps the terrain the caller had.
  if (*after) *terrain = ParseTerrainKeyword(after);
}

// Keeps the low byte: 300 becomes 44.
uint8_t ToU8(int64_t value) { return static_cast<uint8_t>(ToU16(value) & 0xFF); }

// ---- point-counter modifiers ----

int PCMValue(const std::vector<std::string>& tokens, size_t* i, const char* name, int64_t* value) {
  // A value is not taken from beyond a ";", since what follows belongs to the next modifier.
  if (*i + 1 >= tokens.size() || tokens[*i + 1] == ";") {
    PrintMessage("ERROR (LoadPCMListOpenFile %s): Missing parameter", name);
    return 0;
  }
  // The index moves onto the value, so the caller's loop goes on behind it. The text is not tested
  // for being a number, which ResValue does.
  ++*i;
  *value = ParseDecimal(tokens[*i].c_str());
  return 1;
}

// ---- resistances ----

int ResValue(const std::vector<std::string>& tokens, size_t* i, const char* name, int64_t* value) {
  // Unlike PCMValue this refuses a token that is not a number. The index moves only on success.
  if (*i + 1 >= tokens.size() || tokens[*i + 1] == ";" || ParseNumbers(tokens[*i + 1].c_str(), value, 1) != 1) {
    PrintMessage("ERROR (LoadPCResListOpenFile %s): Missing parameter", name);
    return 0;
  }
  ++*i;
  return 1;
}

// ---- the inventory ----

int LoadInventoryEntry(const ItemEntryText& entry, CGInventory* inventory, InvReadState* state) {
  if (entry.matched == 0) return 1;
  // An entry without a definition fails the whole load, whereas a slot number out of range only
  // drops that item.
  if (entry.DefID == 0) {
    PrintMessage("ERROR: Must define type ID");
    return 0;
  }
  CVPList* items = inventory->Items;
  // ObjID is the 1-based slot: in a list of 20 the IDs 1 to 20 fit, and 21 is dropped.
  if (entry.ObjID < 1 || entry.ObjID > items->GetSize()) {
    PrintMessage("ERROR (LoadInventoryEntry): Could not load item %d", entry.ObjID);
    // Later lines may describe this item. The mark makes LoadInventoryKey pass over them, so they
    // do not end up on an item read before.
    state->Last = nullptr;
    state->LastDropped = true;
    return 1;
  }
  auto* item = new (std::nothrow) CGItem;
  if (!item) {
    PrintMessage("ERROR (LoadInventoryEntry): Could not load item %d", entry.ObjID);
    return 0;
  }
  item->ObjID = entry.ObjID;
  item->DefID = entry.DefID;
  item->Quantity = entry.Quantity;
  // A second entry of one ID replaces the first.
  delete static_cast<CGItem*>(items->GetList()[entry.ObjID - 1]);
  items->GetList()[entry.ObjID - 1] = item;
  // Last must move to the new item here, as the item just deleted may have been Last itself.
  state->Last = item;
  state->LastDropped = false;
  return 1;
}

// Serves both INV: and INVEX:, so entries on either line follow the same rules.
int LoadInventoryEntries(const std::string& line, CGInventory* inventory, InvReadState* state) {
  return ForEachItemEntry(line,
                          [&](const ItemEntryText& entry) { return LoadInventoryEntry(entry, inventory, state); });
}

// ---- the whole file ----

// The words of a character file, matched whole and in their case: the
// sections, then each section's keys.
enum class PCKey {
  // Stands for an unknown word. The general and character readers pass over it; the inventory
  // reader treats it as a line about the last item.
  kNone,
  kBDef,
  kDef,
  kPos,
  kScenID,
  kName,
  kType,
  kLvlXP,
  kAttrib,
  kBCStats,
  kCStats,
  kRange,
  kAttackDelay,
  kAREffect,
  kSaves,
  kHP,
  kSP,
  kCondition,
  kPoison,
  kSleep,
  kSleepEx,
  kEquipment,
  kShield,
  kAmmo,
  kInvWeight,
  kMorale,
  kPointCM,
  kFlags,
  kVAC,
  kAmmoRQ,
  kResist,
  kCDef,
  kNPCDef,
  kID,
  kVehicle,
  kInv,
  kVAmmo,
  kVName,
  kSpells,
  kInvEx,
  kSectionGeneral,
  kSectionCharacter,
  kSectionInventory,
};

// The colon is part of the word where the table has one. SLEEPEX and the section marks have none,
// and WritePCFile must write them the same way.
PCKey FindPCKey(const char* word) {
  static const KeywordTable<PCKey> kKeys({{"BDEF:", PCKey::kBDef},
                                          {"DEF:", PCKey::kDef},
                                          {"POS:", PCKey::kPos},
                                          {"SCENID:", PCKey::kScenID},
                                          {"NAME:", PCKey::kName},
                                          {"TYPE:", PCKey::kType},
                                          {"LVLXP:", PCKey::kLvlXP},
                                          {"ATTRIB:", PCKey::kAttrib},
                                          {"BCSTATS:", PCKey::kBCStats},
                                          {"CSTATS:", PCKey::kCStats},
                                          {"RANGE:", PCKey::kRange},
                                          {"ATTACKDELAY:", PCKey::kAttackDelay},
                                          {"AREFFECT:", PCKey::kAREffect},
                                          {"SAVES:", PCKey::kSaves},
                                          {"HP:", PCKey::kHP},
                                          {"SP:", PCKey::kSP},
                                          {"CONDITION:", PCKey::kCondition},
                                          {"POISON:", PCKey::kPoison},
                                          {"SLEEP:", PCKey::kSleep},
                                          {"SLEEPEX", PCKey::kSleepEx},
                                          {"EQUIPMENT:", PCKey::kEquipment},
                                          {"SHIELD:", PCKey::kShield},
                                          {"AMMO:", PCKey::kAmmo},
                                          {"INVWEIGHT:", PCKey::kInvWeight},
                                          {"MORALE:", PCKey::kMorale},
                                          {"POINTCM:", PCKey::kPointCM},
                                          {"FLAGS:", PCKey::kFlags},
                                          {"VAC:", PCKey::kVAC},
                                          {"AMMORQ:", PCKey::kAmmoRQ},
                                          {"RESIST:", PCKey::kResist},
                                          {"CDEF:", PCKey::kCDef},
                                          {"NPCDEF:", PCKey::kNPCDef},
                                          {"ID:", PCKey::kID},
                                          {"V:", PCKey::kVehicle},
                                          {"INV:", PCKey::kInv},
                                          {"VAMMO:", PCKey::kVAmmo},
                                          {"VNAME:", PCKey::kVName},
                                          {"SPELLS:", PCKey::kSpells},
                                          {"INVEX:", PCKey::kInvEx},
                                          {"!GENERAL", PCKey::kSectionGeneral},
                                          {"!CHARACTER", PCKey::kSectionCharacter},
                                          {"!INVENTORY", PCKey::kSectionInventory}},
                                         PCKey::kNone);
  return kKeys.Find(word);
}

// Stores the lines of the general section. It does not fail the load: an unknown key is ignored,
// and a missing number keeps the old value, except for the facing in POS:.
int LoadGeneralKey(CDataFileReader* reader, PCKey key, CPCObject* pc, PCLoadInfo* info) {
  CGCreature* creature = pc->Creature;
  if (key == PCKey::kBDef) {
    ReadTileAndTerrain(reader, &pc->BaseTile, &pc->BaseMoveTerrain);
  } else if (key == PCKey::kDef) {
    ReadTileAndTerrain(reader, &creature->Def->Tile, &creature->Def->TCap);
  } else if (key == PCKey::kPos) {
    int64_t v[4];
    int n = LineNumbers(reader, v, 4);
    if (n >= 1) pc->MapID = ToU16(v[0]);
    if (n >= 2) creature->X = ToS16(v[1]);
    if (n >= 3) creature->Y = ToS16(v[2]);
    // A POS: line with fewer than four numbers sets the facing to 255 rather than keeping the old
    // one.
    creature->ObjFacing = n >= 4 ? ToU8(v[3]) : 255;
  } else if (key == PCKey::kScenID) {
    // The ID is the rest of its line: a scenario's SCENARIOID text may hold
    // blanks, and one word of it would never match the scenario again.
    const char* word = reader->RestOfLine();
    // Must outlive word, which points into this string after the trimming.
    std::string id;
    if (word) {
      id = word;
      const size_t first = id.find_first_not_of(" \t");
      const size_t last = id.find_last_not_of(" \t\r");
      // Blanks go at both ends, and a carriage return at the end too; blanks inside stay. A blank
      // line gives an empty ID, and ScenarioID is then left alone.
      id = first == std::string::npos ? std::string() : id.substr(first, last - first + 1);
      word = id.empty() ? nullptr : id.c_str();
    }
    if (info && word) {
      char* copy = new (std::nothrow) char[std::strlen(word) + 1];
      // The earlier ID is released only when its copy exists, so a failed allocation keeps it.
      if (copy) {
        std::strcpy(copy, word);
        delete[] info->ScenarioID;
        info->ScenarioID = copy;
      }
    }
  }
  return 1;
}

// Stores the lines of the character section. Plain numbers are stored as far as the line gives
// them, and a short line leaves the later fields alone. Lists and the vehicle are read into a new
// object that then replaces the old one, so a line that fails keeps the old object. A result of 0
// ends the whole load.
int LoadCharacterKey(CDataFileReader* reader, PCKey key, CPCObject* pc, PCLoadInfo* info) {
  CGCreature* creature = pc->Creature;
  CGCreatureDef* def = creature->Def;
  int64_t v[6] = {0, 0, 0, 0, 0, 0};
  int n = 0;
  if (key == PCKey::kName) {
    const char* rest = reader->RestOfLine();
    std::string name = rest ? rest : "";
    // Only the one blank that WritePCFile puts after "NAME:" is dropped, so a name that itself
    // begins with blanks survives.
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    // An empty name is stored as null, which WritePCFile turns back into an empty text.
    SetOwnedString(&def->Name, name.empty() ? nullptr : name.c_str());
  } else if (key == PCKey::kType) {
    n = LineNumbers(reader, v, 3);
    if (n >= 1) pc->ClassID = ToU16(v[0]);
    if (n >= 2) pc->RaceID = ToU16(v[1]);
    if (n >= 3) pc->GenderID = ToU8(v[2]);
  } else if (key == PCKey::kLvlXP) {
    n = LineNumbers(reader, v, 2);
    if (n >= 1) pc->Level = ToInt32(v[0]);
    if (n >= 2) pc->XP = ToInt32(v[1]);
  } else if (key == PCKey::kAttrib) {
    n = LineNumbers(reader, v, 6);
    for (int i = 0; i < n; ++i) pc->Attributes[i] = ToS16(v[i]);
  } else if (key == PCKey::kBCStats) {
    n = LineNumbers(reader, v, 5);
    // The order of this table is the order of the numbers on the line, so it must match the
    // BCSTATS: line in WritePCFile.
    int16_t* fields[5] = {&pc->BaseAC, &pc->BaseAB, &pc->BaseDiceCount, &pc->BaseDiceSides, &pc->BaseDDB};
    for (int i = 0; i < n; ++i) *fields[i] = ToS16(v[i]);
  } else if (key == PCKey::kCStats) {
    n = LineNumbers(reader, v, 5);
    // This order must match the CSTATS: line. The targets lie in the creature's definition, apart
    // from the base values above, which lie in the character.
    int16_t* fields[5] = {&def->AC, &def->AB, &def->Damage[0], &def->Damage[1], &def->Damage[2]};
    for (int i = 0; i < n; ++i) *fields[i] = ToS16(v[i]);
  } else if (key == PCKey::kRange) {
    if (LineNumbers(reader, v, 1)) def->Range = ToU16(v[0]);
  } else if (key == PCKey::kAttackDelay) {
    if (LineNumbers(reader, v, 1)) def->AttackDelay = ToU8(v[0]);
  } else if (key == PCKey::kAREffect) {
    if (LineNumbers(reader, v, 1)) def->AREffect = ToU16(v[0]);
  } else if (key == PCKey::kSaves) {
    n = LineNumbers(reader, v, 3);
    for (int i = 0; i < n; ++i) def->Saves[i] = ToS16(v[i]);
  } else if (key == PCKey::kHP) {
    n = LineNumbers(reader, v, 2);
    // The two numbers go to different objects: "HP: 12 30" sets the creature's CurHP to 12 and its
    // definition's HP to 30.
    if (n >= 1) creature->CurHP = ToS16(v[0]);
    if (n >= 2) def->HP = ToS16(v[1]);
  } else if (key == PCKey::kSP) {
    n = LineNumbers(reader, v, 2);
    if (n >= 1) pc->SP = ToS16(v[0]);
    if (n >= 2) pc->SPMax = ToU16(v[1]);
  } else if (key == PCKey::kCondition) {
    n = LineNumbers(reader, v, 4);
    // The first two values are kept as bytes, the last two in 16 bits. Cond4 also decides in
    // WritePCFile whether a SLEEP: line is written.
    if (n >= 1) creature->Cond1 = ToU8(v[0]);
    if (n >= 2) creature->Cond2 = ToU8(v[1]);
    if (n >= 3) creature->Cond3 = ToU16(v[2]);
    if (n >= 4) creature->Cond4 = ToU16(v[3]);
  } else if (key == PCKey::kPoison) {
    if (LineNumbers(reader, v, 1)) creature->Poison = ToU8(v[0]);
  } else if (key == PCKey::kSleep) {
    n = LineNumbers(reader, v, 2);
    for (int i = 0; i < n; ++i) creature->Sleep[i] = ToU8(v[i]);
  } else if (key == PCKey::kSleepEx) {
    // Loading only sets this bit; a file without the word does not clear it.
    pc->PCFlags |= kPCSleepEx;
  } else if (key == PCKey::kEquipment) {
    n = LineNumbers(reader, v, 3);
    if (n >= 1) pc->Weapon = ToU16(v[0]);
    if (n >= 2) pc->Armor = ToU16(v[1]);
    if (n >= 3) pc->ReadySpell = ToU16(v[2]);
  } else if (key == PCKey::kShield) {
    if (LineNumbers(reader, v, 1)) pc->Shield = ToU16(v[0]);
  } else if (key == PCKey::kAmmo) {
    if (LineNumbers(reader, v, 1)) pc->Ammo = ToU16(v[0]);
  } else if (key == PCKey::kInvWeight) {
    n = LineNumbers(reader, v, 2);
    if (n >= 1) pc->Weight = ToInt32(v[0]);
    if (n >= 2) pc->MaxWeight = ToInt32(v[1]);
  } else if (key == PCKey::kMorale) {
    // Replaces both the morale number and the category list, since the line carries the two
    // together.
    return LoadPCMoraleOpenFile(reader, pc);
  } else if (key == PCKey::kPointCM) {
    CPointCounterModList* list = nullptr;
    if (!LoadPCMListOpenFile(reader, &list)) return 0;
    delete pc->PointCMs;
    pc->PointCMs = list;
  } else if (key == PCKey::kFlags) {
    CBList* list = nullptr;
    if (!LoadCreateBListOpenFile(reader->file, &list)) return 0;
    delete pc->FlagList;
    pc->FlagList = list;
  } else if (key == PCKey::kVAC) {
    if (LineNumbers(reader, v, 1)) pc->VehicleAC = ToS16(v[0]);
  } else if (key == PCKey::kAmmoRQ) {
    n = LineNumbers(reader, v, 2);
    if (n >= 1) pc->WeaponAmmoType = ToU8(v[0]);
    if (n >= 2) pc->AmmoType = ToU8(v[1]);
  } else if (key == PCKey::kResist) {
    CPCResList* list = nullptr;
    if (!LoadPCResListOpenFile(reader, &list)) return 0;
    delete pc->Resistances;
    pc->Resistances = list;
  } else if (key == PCKey::kCDef) {
    if (LineNumbers(reader, v, 1)) creature->DefID = ToU16(v[0]);
  } else if (key == PCKey::kNPCDef) {
    if (LineNumbers(reader, v, 1)) creature->NPCDefID = ToU16(v[0]);
  } else if (key == PCKey::kID) {
    if (LineNumbers(reader, v, 1)) pc->PCID = ToU16(v[0]);
  } else if (key == PCKey::kVehicle) {
    CGVehicle* vehicle = nullptr;
    // V: must come before the INV:, VAMMO: and VNAME: lines of this section, which fill in the
    // vehicle read here. A second V: line deletes the vehicle of the first.
    if (!LoadVehicleEntry(reader->file, &vehicle)) return 0;
    delete pc->Vehicle;
    pc->Vehicle = vehicle;
  } else if (key == PCKey::kInv) {
    // The cargo is read to its "END" even without a vehicle, so that its
    // lines are never taken for the character's own.
    CIContainer* cargo = nullptr;
    if (!LoadContainerEntries(reader, &cargo)) return 0;
    if (!pc->Vehicle) {
      PrintMessage("ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring");
      delete cargo;
    } else {
      delete pc->Vehicle->Cargo;
      pc->Vehicle->Cargo = cargo;
    }
  } else if (key == PCKey::kVAmmo) {
    // A missing vehicle does not fail the load: the line is reported and the next one is read.
    if (!pc->Vehicle)
      PrintMessage("ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring");
    else if (LineNumbers(reader, v, 1))
      pc->Vehicle->Ammo = ToU16(v[0]);
  } else if (key == PCKey::kVName) {
    if (!pc->Vehicle) {
      PrintMessage("ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring");
    } else {
      char* name = ReadQuotedString(reader->file);
      delete[] pc->Vehicle->VName;
      pc->Vehicle->VName = name;
    }
  } else if (key == PCKey::kSpells) {
    uint16_t* values = nullptr;
    int16_t count = 0;
    // More than kMaxSpells words are not accepted. The array belongs to this function until Set
    // passes it on, hence the delete[] when no list object can be made.
    if (!ReadSizedWordArray(reader->file, &values, &count, kMaxSpells)) {
      PrintMessage("ERROR (LoadPC SPELLS): Failed to read list");
      return 0;
    }
    auto* spells = new (std::nothrow) CWordArray;
    if (!spells) {
      delete[] values;
      PrintMessage("ERROR (LoadPC SPELLS): Failed to create list object");
      return 0;
    }
    spells->Set(values, count, count);
    delete pc->Spells;
    pc->Spells = spells;
  }
  (void)info;
  return 1;
}

// The word is given beside its key for the item lines, which read it again.
int LoadInventoryKey(CDataFileReader* reader, PCKey key, const char* word, CPCObject* pc, PCLoadInfo* info,
                     InvReadState* state) {
  // INV: starts a new item list, INVEX: adds entries to it, and any other word is taken as a line
  // about the item read last.
  if (key == PCKey::kInv) {
    // The inventory object is not made here: the character must bring one, or an INV: line in this
    // section fails the load.
    if (!pc->Inventory) {
      PrintMessage("ERROR (LoadPC): Could not load inventory, no inventory object defined");
      return 0;
    }
    // MinInvSize lets the caller ask for more slots than the file gives; without info the size in
    // the file stands.
    return LoadInventoryOpenFile(reader->file, pc->Inventory, info ? info->MinInvSize : 0, state);
  }
  if (key == PCKey::kInvEx) {
    if (!pc->Inventory || !pc->Inventory->Items) {
      PrintMessage("ERROR (LoadPC INVEX): No inventory list to add to");
      return 0;
    }
    std::string line;
    ScanRestOfLineInto(reader->file, &line);
    return LoadInventoryEntries(line, pc->Inventory, state);
  }
  // Lines about a dropped item are skipped until another item is stored or a new list begins.
  if (state->LastDropped) return 1;
  return LoadInventorySecEntries(reader, word, state->Last);
}

}  // namespace

// ---- flags ----

int LoadCreateBListOpenFile(FILE* file, CBList** list) {
  // Cleared before anything can fail, so a caller with a failed load holds null and not a stale
  // pointer.
  if (list) *list = nullptr;
  if (!file || !list) return 0;
  std::string line;
  ScanRestOfLineInto(file, &line);
  int64_t size = 0;
  const char* after = nullptr;
  // The number is still 64 bits wide here, so 70000 is refused by the limit instead of being cut
  // to a smaller size.
  if (ParseNumbers(line.c_str(), &size, 1, &after) != 1 || size < 0 || size > kMaxCount) {
    PrintMessage("ERROR (LoadCreateBListOpenFile): Invalid list size %d", static_cast<int>(ToInt32(size)));
    return 0;
  }
  auto* made = new (std::nothrow) CBList;
  if (!made || !made->Init(static_cast<int32_t>(size))) {
    delete made;
    PrintMessage("ERROR (LoadCreateBListOpenFile): Could not create list");
    return 0;
  }
  // The entries are pairs of a 1-based index and a value. "FLAGS: 10; 3 1" makes a list of 10 and
  // sets entry 3 to 1; the stretch before the first ";" holds no pair and is passed over.
  std::string entries(after);
  size_t start = 0;
  while (start < entries.size()) {
    size_t end = entries.find(';', start);
    if (end == std::string::npos) end = entries.size();
    int64_t pair[2];
    if (ParseNumbers(entries.c_str() + start, pair, 2) == 2) {
      int32_t index = ToInt32(pair[0]);
      // An index the list does not take is reported, and the remaining pairs are still read.
      if (!made->Set(index, ToU8(pair[1]))) PrintMessage("ERROR (LoadCreateBListOpenFile): Could not load %d", index);
    }
    // Without a further ";" end is the length of the text, so start passes it and the loop stops.
    start = end + 1;
  }
  *list = made;
  return 1;
}

// Writes the size and then only the values that are not 0: the four values 0, 7, 0, 0 give "FLAGS:
// 4; 2 7". The size has to be there because zeros at the end leave no other trace.
int SaveBListOpenFile(FILE* file, const char* word, const CBList* list) {
  if (!file || !word || !list) return 0;
  fprintf(file, "%s: %d", word, list->count);
  for (int32_t i = 1; i <= list->count; ++i) {
    uint8_t value = 0;
    if (list->Get(i, &value) && value) fprintf(file, "; %d %d", i, value);
  }
  fputc('\n', file);
  return 1;
}

// ---- morale ----

int LoadPCMoraleOpenFile(CDataFileReader* reader, CPCObject* character) {
  if (!reader || !reader->file || !character) return 0;
  std::string line;
  ScanRestOfLineInto(reader->file, &line);
  int64_t head[2] = {0, 0};
  const char* after = nullptr;
  // In "MORALE: 50 3 10 20 30" the 50 is the morale, the 3 is the number of categories, and 10, 20
  // and 30 are their values.
  int n = ParseNumbers(line.c_str(), head, 2, &after);
  if (n < 2 || head[1] < 1) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return 0;
  }
  // Keeps a wrong count from asking for a huge array; counts below 1 were refused before, so the
  // cast to unsigned below cannot wrap.
  if (head[1] > kMaxCount) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Invalid category count %d", static_cast<int>(ToInt32(head[1])));
    return 0;
  }
  auto* categories = new (std::nothrow) CFixedArray;
  if (!categories) {
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Failed to create morale categories object");
    return 0;
  }
  auto* values = static_cast<int16_t*>(categories->Init(static_cast<uint32_t>(head[1]), sizeof(int16_t)));
  if (!values) {
    delete categories;
    PrintMessage("ERROR (LoadPCMoraleOpenFile): Failed to init morale categories object");
    return 0;
  }
  // Values beyond the category count have nowhere to go and are passed over.
  for (uint32_t i = 0; i < categories->count; ++i) {
    int64_t value = 0;
    // after is both the start and the new position, so each pass takes the next number. A line
    // that ends early leaves the remaining categories as Init made them.
    if (ParseNumbers(after, &value, 1, &after) != 1) break;
    values[i] = ToS16(value);
  }
  // The character is changed only from here on, when nothing can fail any more, so a bad line
  // keeps the earlier morale.
  character->Morale = ToS16(head[0]);
  delete character->MoraleCategories;
  character->MoraleCategories = categories;
  return 1;
}

int SavePCMoraleOpenFile(FILE* file, const CPCObject* character) {
  if (!file || !character || !character->MoraleCategories) return 0;
  const CFixedArray* categories = character->MoraleCategories;
  // LoadPCMoraleOpenFile refuses a line with no category, so none is written.
  if (categories->count < 1 || !categories->data) {
    PrintMessage("ERROR (SavePCMoraleOpenFile): Categories list size invalid");
    return 0;
  }
  fprintf(file, "%s: %d %d", "MORALE", character->Morale, static_cast<int>(categories->count));
  const auto* values = static_cast<const int16_t*>(categories->data);
  for (uint32_t i = 0; i < categories->count; ++i) fprintf(file, " %d", values[i]);
  fputc('\n', file);
  return 1;
}

// ---- point-counter modifiers ----

int LoadPCMListOpenFile(CDataFileReader* reader, CPointCounterModList** list) {
  if (list) *list = nullptr;
  if (!reader || !reader->file || !list) return 0;
  auto* made = new (std::nothrow) CPointCounterModList;
  if (!made) return 0;
  std::string line;
  ScanRestOfLineInto(reader->file, &line);
  std::vector<std::string> tokens = Tokens(line);
  // The modifier being filled. The next one is added behind it, which keeps the order of the line.
  CPointCounterMod* current = nullptr;
  bool open = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == ";") {
      open = false;
      continue;
    }
    // A modifier is made by its first word and not by the ";", so a doubled or trailing ";" adds
    // no empty one. "GR 2 PTS 5; GR 4" makes two: GroupID 2 with Points 5, then GroupID 4.
    if (!open) {
      current = made->AddAfter(current);
      if (!current) {
        delete made;
        return 0;
      }
      open = true;
    }
    int64_t value = 0;
    bool ok = true;
    if (token == "MT") {
      // MT takes a type keyword, so its value goes through GetModTypeID and not through PCMValue.
      if (i + 1 >= tokens.size() || tokens[i + 1] == ";") {
        PrintMessage("ERROR (LoadPCMListOpenFile MT): Missing parameter");
        ok = false;
      } else {
        current->Type = static_cast<uint8_t>(GetModTypeID(tokens[++i].c_str()));
      }
    } else if (token == "GR") {
      ok = PCMValue(tokens, &i, "GR", &value);
      if (ok) current->GroupID = ToU16(value);
    } else if (token == "PTS") {
      ok = PCMValue(tokens, &i, "PTS", &value);
      if (ok) current->Points = ToS16(value);
    } else if (token == "UM") {
      ok = PCMValue(tokens, &i, "UM", &value);
      if (ok) current->UseMax = ToU8(value);
    } else {
      PrintMessage("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", token.c_str());
      ok = false;
    }
    // One bad word discards the whole list and, through LoadCharacterKey, fails the load of the
    // character.
    if (!ok) {
      delete made;
      return 0;
    }
  }
  *list = made;
  return 1;
}

// Writes the form LoadPCMListOpenFile reads, leaving out fields that are 0. A modifier with
// GroupID 2 and Points 5 followed by one with GroupID 4 gives "POINTCM: GR 2 PTS 5; GR 4".
int SavePCMListOpenFile(FILE* file, const CPointCounterModList* list) {
  if (!file || !list) return 0;
  fputs("POINTCM:", file);
  for (const CPointCounterMod* m = list->Head; m; m = m->Next) {
    // Set before each modifier but the first, so the line does not end in a separator.
    if (m != list->Head) fputc(';', file);
    if (m->Type) {
      // A type without a name is still written, as its number.
      const char* name = GetModTypeName(m->Type);
      if (name)
        fprintf(file, " MT %s", name);
      else
        fprintf(file, " MT %d", m->Type);
    }
    if (m->GroupID) fprintf(file, " GR %d", m->GroupID);
    if (m->Points) fprintf(file, " PTS %d", m->Points);
    if (m->UseMax) fprintf(file, " UM %d", m->UseMax);
  }
  fputc('\n', file);
  return 1;
}

// ---- resistances ----

int LoadPCResListOpenFile(CDataFileReader* reader, CPCResList** list) {
  if (list) *list = nullptr;
  if (!reader || !reader->file || !list) return 0;
  auto* made = new (std::nothrow) CPCResList;
  if (!made) return 0;
  std::string line;
  ScanRestOfLineInto(reader->file, &line);
  std::vector<std::string> tokens = Tokens(line);
  // A REF may name an entry further along the line, so the links are collected here and set once
  // all entries exist.
  std::vector<std::pair<CPCResEntry*, int64_t>> refs;
  CPCResEntry* entry = nullptr;
  bool open = false;
  auto fail = [&]() {
    delete made;
    return 0;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == ";") {
      open = false;
      continue;
    }
    if (!open) {
      entry = made->AddAfter(entry);
      if (!entry) return fail();
      // The first word of an entry is its kind. It has to be known before the other words, because
      // it decides which of them the entry may use.
      entry->Kind = static_cast<uint8_t>(GetResSourceID(token.c_str()));
      open = true;
      continue;
    }
    const uint8_t kind = entry->Kind;
    const bool item = kind == kResItem, def = kind == kResPointDef, pool = kind == kResPointPool;
    int64_t value = 0;
    if (token == "REF") {
      // Positions count from 1, so 0 names no entry and is refused.
      if (i + 1 >= tokens.size() || ParseNumbers(tokens[i + 1].c_str(), &value, 1) != 1 || value == 0) {
        PrintMessage("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
        return fail();
      }
      ++i;
      refs.emplace_back(entry, value);
      continue;
    }
    struct Field {
      const char* name;
      bool applies;
    };
    const Field fields[] = {{"RI", true},        {"CH", true}, {"UC", pool},  {"TR", def || pool}, {"UPT", def},
                            {"PT", def || pool}, {"I", item},  {"REP", item}, {"CRG", item}};
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (token == f.name) field = &f;
    // A known word on the wrong kind fails like an unknown one: REP is accepted on an item entry
    // but not on a pool.
    if (!field || !field->applies) {
      PrintMessage("ERROR (LoadPCResListOpenFile): Invalid token: %s", token.c_str());
      return fail();
    }
    if (!ResValue(tokens, &i, field->name, &value)) return fail();
    const std::string name = field->name;
    if (name == "RI")
      entry->ResID = ToU16(value);
    else if (name == "CH")
      entry->Chance = ToU8(value);
    else if (name == "UC" || name == "I")
      entry->ID = ToU16(value);
    else if (name == "TR" || name == "REP")
      entry->RepItem = ToU16(value);
    else
      entry->Points = ToS16(value);  // UPT, PT, CRG
  }
  // A position that holds no pool gives no link: an entry taken for a pool
  // has its use count (an item's ID) worn down and is removed with it.
  for (const auto& [from, position] : refs) {
    // The range is tested in 64 bits before the cast, which would otherwise turn 4294967297 into
    // position 1.
    CPCResEntry* target =
        position >= 1 && position <= INT32_MAX ? made->GetAt(static_cast<int32_t>(position)) : nullptr;
    if (target && target->Kind == kResPointPool) from->Pool = target;
  }
  *list = made;
  return 1;
}

// Writes the kind first and then the fields that are not 0, under the words the loader accepts for
// that kind. The order of the list must not change between entries, as REF counts positions in it.
int SavePCResListOpenFile(FILE* file, const CPCResList* list) {
  if (!file || !list) return 0;
  fputs("RESIST:", file);
  for (const CPCResEntry* e = list->Head; e; e = e->Next) {
    if (e != list->Head) fputc(';', file);
    if (const char* name = GetResSourceName(e->Kind))
      fprintf(file, " %s", name);
    else
      fprintf(file, " %d", e->Kind);
    if (e->ResID) fprintf(file, " RI %d", e->ResID);
    if (e->Chance) fprintf(file, " CH %d", e->Chance);
    if (e->Kind == kResItem) {
      if (e->ID) fprintf(file, " I %d", e->ID);
      if (e->RepItem) fprintf(file, " REP %d", e->RepItem);
      if (e->Points) fprintf(file, " CRG %d", e->Points);
    } else if (e->Kind == kResPointDef) {
      if (e->RepItem) fprintf(file, " TR %d", e->RepItem);
      // The word shows whether the entry has a pool, but the loader puts UPT and PT into the same
      // field and takes the link from REF alone. RepItem 4, Points 10 and a pool at position 2
      // give "TR 4 UPT 10 REF 2".
      if (e->Points) fprintf(file, e->Pool ? " UPT %d" : " PT %d", e->Points);
    } else if (e->Kind == kResPointPool) {
      if (e->ID) fprintf(file, " UC %d", e->ID);
      if (e->RepItem) fprintf(file, " TR %d", e->RepItem);
      if (e->Points) fprintf(file, " PT %d", e->Points);
    }
    if (e->Pool) {
      int32_t position = list->GetIndex(e->Pool);
      // Position 0 is left out, because the loader fails on REF 0.
      if (position) fprintf(file, " REF %d", position);
    }
  }
  fputc('\n', file);
  return 1;
}

// ---- the inventory ----

int LoadInventoryOpenFile(FILE* file, CGInventory* inventory, int16_t minSize, InvReadState* state) {
  if (!file || !inventory || !state) return 0;
  std::string line;
  ScanRestOfLineInto(file, &line);
  int64_t capacity = 0;
  const char* after = nullptr;
  if (ParseNumbers(line.c_str(), &capacity, 1, &after) != 1 || capacity < 0 || capacity > kMaxCount) {
    PrintMessage("ERROR (LoadInventoryOpenFile): Invalid inventory size %d", static_cast<int>(ToInt32(capacity)));
    return 0;
  }
  // The size in the file can be raised but not lowered: "INV: 10" with a minSize of 20 gives 20
  // slots, and with a minSize of 5 it stays at 10.
  if (capacity < minSize) capacity = minSize;
  auto* items = new (std::nothrow) CVPList;
  if (!items || !items->Init(static_cast<int32_t>(capacity))) {
    delete items;
    PrintMessage("ERROR (LoadInventoryOpenFile): Could not create item list");
    return 0;
  }
  // The old items go only once the new list exists, so a bad size or a failed allocation leaves
  // them in place.
  FreeItemList(inventory->Items);
  inventory->Items = items;
  // Last may point to an item that was just freed, so the state starts afresh with the new list.
  state->Last = nullptr;
  state->LastDropped = false;
  // Entries may follow the size on the same line; INVEX: lines can add more later.
  return LoadInventoryEntries(std::string(after), inventory, state);
}

int SaveInventoryOpenFile(FILE* file, const CGInventory* inventory) {
  if (!file) return 0;
  // A character without an inventory is no error: the section stays empty and the save counts as
  // done.
  if (!inventory || !inventory->Items) return 1;
  const CVPList* items = inventory->Items;
  // This is the number of slots and not of items, so the empty slots come back on loading.
  fprintf(file, "INV: %d", items->GetSize());
  int32_t k = 0;
  // SaveItemEntries draws the items from this function one by one. k lives outside it, so each
  // call resumes at the next slot; empty slots and items of quantity 0 are passed over, and null
  // means that no item is left.
  return SaveItemEntries(file, [&](int) -> const CGItem* {
    while (k < items->GetSize()) {
      auto* item = static_cast<const CGItem*>(items->GetList()[k++]);
      if (item && item->Quantity != 0) return item;
    }
    return nullptr;
  });
}

// ---- the whole file ----

void PCDefaultPath(char* out, size_t outSize, uint16_t scenarioNum) {
  // Scenario 3 gives save\Default3\pc.dat. The longest result, for 65535, has 24 characters and
  // fits the 64 bytes of the two functions below.
  snprintf(out, outSize, "save\\Default%d\\pc.dat", scenarioNum);
}

int SavePCDefault(CPCObject* character, uint16_t scenarioNum) {
  char path[64];
  PCDefaultPath(path, sizeof path, scenarioNum);
  // The null scenario ID leaves the SCENID: line out of the file.
  return SavePC(character, path, nullptr);
}

int LoadPCDefault(CPCObject* character, uint16_t scenarioNum, PCLoadInfo* info) {
  char path[64];
  PCDefaultPath(path, sizeof path, scenarioNum);
  return LoadPC(character, path, info);
}

namespace {

// Declared ahead because SavePC and SavePCFileStaged stand before its body. It follows
// pc->Creature and its Def without a test, so both of them check these pointers first.
int WritePCFile(CPCObject* pc, const char* path, const char* writePath, const char* scenarioID);

}  // namespace

// The file is written whole beside its place and put there only when
// complete, so a failed write leaves the character's earlier file.
int SavePC(CPCObject* pc, const char* path, const char* scenarioID) {
  DebugPrint("Saving PC data");
  if (!pc || !pc->Creature || !pc->Creature->Def) {
    PrintMessage("ERROR (SavePC): Missing character");
    return 0;
  }
  if (!path || !*path) {
    PrintMessage("ERROR (SavePC): Could not open file: %s", "");
    return 0;
  }
  CStagedFiles staged;
  // WritePCFile closes the file before it returns, so Commit works on a finished file.
  if (!WritePCFile(pc, path, staged.Stage(path), scenarioID)) return 0;
  if (!staged.Commit()) {
    PrintMessage("ERROR (SavePC): Could not open file: %s", path);
    return 0;
  }
  return 1;
}

// Serves a caller that does the staging itself: writePath is opened as given and nothing is
// committed here, so a result of 1 does not yet mean that the file is in its final place.
int SavePCFileStaged(CPCObject* pc, const char* writePath, const char* scenarioID) {
  DebugPrint("Saving PC data");
  if (!pc || !pc->Creature || !pc->Creature->Def) {
    PrintMessage("ERROR (SavePC): Missing character");
    return 0;
  }
  return WritePCFile(pc, writePath, writePath, scenarioID);
}

namespace {

int WritePCFile(CPCObject* pc, const char* path, const char* writePath, const char* scenarioID) {
  // Binary mode keeps each newline a single byte on Windows too. path appears only in the message;
  // the data goes to writePath.
  FILE* file = CheckedFOpen(writePath, "wb");
  if (!file) {
    PrintMessage("ERROR (SavePC): Could not open file: %s", path ? path : "");
    return 0;
  }
  // LoadPC has no key for this line: it meets the first word in the general section as an unknown
  // one and skips the rest.
  if (fputs(kMagicLine, file) < 0) {
    PrintMessage("ERROR: Failed to write to character file");
    fclose(file);
    return 0;
  }
  const CGCreature* creature = pc->Creature;
  const CGCreatureDef* def = creature->Def;

  // Each section mark must stand before its lines, because LoadPC chooses the reader by the last
  // mark it met.
  fputs("\n!GENERAL\n", file);
  fprintf(file, "BDEF: %d %d\n", pc->BaseTile, pc->BaseMoveTerrain);
  fprintf(file, "DEF: %d %d\n", def->Tile, def->TCap);
  fprintf(file, "POS: %d %d %d %d\n", pc->MapID, creature->X, creature->Y, creature->ObjFacing);
  if (scenarioID) fprintf(file, "SCENID: %s\n", scenarioID);

  fputs("\n!CHARACTER\n", file);
  fprintf(file, "NAME: %s\n", def->Name ? def->Name : "");
  fprintf(file, "TYPE: %d %d %d\n", pc->ClassID, pc->RaceID, pc->GenderID);
  fprintf(file, "LVLXP: %d %d\n", pc->Level, pc->XP);
  fprintf(file, "ATTRIB: %d %d %d %d %d %d\n", pc->Attributes[0], pc->Attributes[1], pc->Attributes[2],
          pc->Attributes[3], pc->Attributes[4], pc->Attributes[5]);
  fprintf(file, "BCSTATS: %d %d %d %d %d\n", pc->BaseAC, pc->BaseAB, pc->BaseDiceCount, pc->BaseDiceSides, pc->BaseDDB);
  fprintf(file, "CSTATS: %d %d %d %d %d\n", def->AC, def->AB, def->Damage[0], def->Damage[1], def->Damage[2]);
  // Several lines from here on are left out when their value is 0. LoadPC does not reset such a
  // field, so the character it loads into must already hold 0 there.
  if (def->Range) fprintf(file, "RANGE: %d\n", def->Range);
  if (def->AttackDelay) fprintf(file, "ATTACKDELAY: %d\n", def->AttackDelay);
  if (def->AREffect) fprintf(file, "AREFFECT: %d\n", def->AREffect);
  fprintf(file, "SAVES: %d %d %d\n", def->Saves[0], def->Saves[1], def->Saves[2]);
  fprintf(file, "HP: %d %d\n", creature->CurHP, def->HP);
  // The maximum decides for both numbers: with SPMax at 0 the current SP is not written either.
  if (pc->SPMax) fprintf(file, "SP: %d %d\n", pc->SP, pc->SPMax);
  fprintf(file, "CONDITION: %d %d %d %d\n", creature->Cond1, creature->Cond2, creature->Cond3, creature->Cond4);
  if (creature->Poison) fprintf(file, "POISON: %d\n", creature->Poison);
  // The extended-sleep mark only qualifies a sleep, so it goes with the SLEEP: line.
  if (creature->Cond4) {
    fprintf(file, "SLEEP: %d %d\n", creature->Sleep[0], creature->Sleep[1]);
    if (pc->PCFlags & kPCSleepEx) fputs("SLEEPEX\n", file);
  }
  fprintf(file, "EQUIPMENT: %d %d %d\n", pc->Weapon, pc->Armor, pc->ReadySpell);
  if (pc->Shield) fprintf(file, "SHIELD: %d\n", pc->Shield);
  if (pc->Ammo) fprintf(file, "AMMO: %d\n", pc->Ammo);
  fprintf(file, "INVWEIGHT: %d %d\n", pc->Weight, pc->MaxWeight);
  if (pc->MoraleCategories) SavePCMoraleOpenFile(file, pc);
  if (pc->PointCMs && pc->PointCMs->Head) SavePCMListOpenFile(file, pc->PointCMs);
  if (pc->FlagList) SaveBListOpenFile(file, "FLAGS", pc->FlagList);
  // 0 is a value of its own here and is written; only a negative number leaves the line out.
  if (pc->VehicleAC >= 0) fprintf(file, "VAC: %d\n", pc->VehicleAC);
  if (pc->WeaponAmmoType || pc->AmmoType) fprintf(file, "AMMORQ: %d %d\n", pc->WeaponAmmoType, pc->AmmoType);
  if (pc->Resistances && pc->Resistances->Head) SavePCResListOpenFile(file, pc->Resistances);
  if (creature->DefID) fprintf(file, "CDEF: %d\n", creature->DefID);
  if (creature->NPCDefID) fprintf(file, "NPCDEF: %d\n", creature->NPCDefID);
  if (pc->PCID) fprintf(file, "ID: %d\n", pc->PCID);
  if (const CGVehicle* vehicle = pc->Vehicle) {
    // Written before the cargo, ammunition and name, since LoadCharacterKey attaches those to a
    // vehicle it has already read.
    SaveVehicleEntry(file, vehicle);
    // Without its definition linked the cargo is kept rather than lost.
    if (vehicle->Cargo && (!vehicle->Def || vehicle->Def->CargoCap > 0)) SaveContainerEntries(file, vehicle->Cargo);
    if (vehicle->Ammo) fprintf(file, "VAMMO: %d\n", vehicle->Ammo);
    SaveVehicleName(file, vehicle);
  }
  // An empty spell list has no sized form; it is left out, and the
  // character reads back with no list, which is the same to every user.
  if (pc->Spells && pc->Spells->count > 0) {
    fputs("SPELLS: ", file);
    if (!WriteSizedWordArray(file, pc->Spells->values, pc->Spells->count)) {
      // This return does not reach the common close at the end, so the file is closed here.
      fclose(file);
      return 0;
    }
  }

  fputs("\n!INVENTORY\n", file);
  // The result is kept rather than returned at once, so that the file is closed whatever it is.
  int result = SaveInventoryOpenFile(file, pc->Inventory);
  // A write that failed on the way (a full disk) must not pass for a save.
  bool failed = !CheckedFClose(file);
  // The message is for a failure found only on closing; when the inventory itself failed, result
  // is already 0 and is returned below.
  if (failed && result) {
    PrintMessage("ERROR: Failed to write to character file");
    return 0;
  }
  return result;
}

}  // namespace

// Needs a character that already has its creature and definition. Lines are stored as they are
// read, so a result of 0 can leave pc partly changed, and a field without a line keeps what it
// held.
int LoadPC(CPCObject* pc, const char* path, PCLoadInfo* info) {
  DebugPrint("Loading PC data");
  if (!pc || !pc->Creature || !pc->Creature->Def) {
    PrintMessage("ERROR (LoadPC): Could not get file handle");
    return 0;
  }
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintMessage("ERROR (LoadPC): Could not open file: %s", path ? path : "");
    return 0;
  }
  // Lines before the first section mark count as general ones.
  Section section = kGeneral;
  // Lives for the whole file, because a line about an item refers back to an item from an earlier
  // line.
  InvReadState state;
  char text[512];
  while (const char* word = reader.NextKeyword()) {
    if (!*word) continue;
    // The shared word buffer is reused by the readers below.
    std::snprintf(text, sizeof text, "%s", word);
    const PCKey key = FindPCKey(text);
    int ok = 1;
    if (key == PCKey::kSectionGeneral)
      section = kGeneral;
    else if (key == PCKey::kSectionCharacter)
      section = kCharacter;
    else if (key == PCKey::kSectionInventory)
      section = kInventory;
    else if (section == kGeneral)
      ok = LoadGeneralKey(&reader, key, pc, info);
    else if (section == kCharacter)
      ok = LoadCharacterKey(&reader, key, pc, info);
    else
      ok = LoadInventoryKey(&reader, key, text, pc, info, &state);
    if (!ok) return 0;
    // Also gets past lines that no reader took, such as those with an unknown word.
    reader.SkipLine();
  }
  return 1;
}
