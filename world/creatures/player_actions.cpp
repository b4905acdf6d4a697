// The player's actions on a cell and with magic: looking, unlocking, the
// simple spells of spell items and the scripted complex spells.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/word_array.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "script/script_file.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"

namespace {

// Carries out the player's commands to look at a cell, unlock an item on it and cast spells. LOOK
// walks the cell's stack of map entries and may run an item's script, which can change the map
// under it. DoUnlock and CastSSpell take their cost from the inventory, while CastCSpell runs a
// spell's script first and takes spell points only when that succeeds. Commands that are refused
// or cancelled return to the prompt without ending the turn. Scripts get their input through
// SFlag, which is set before such a run and zeroed after it.
enum : uint8_t { kAlly = 0x08 };
// The order matters, because CastSSpell tests ranges: kSpellRemoveMapObj to kSpellKill ask for a
// direction, and kSpellDamage to kSpellScript end the "CAST-" line in their own cases.
enum : uint16_t {
  kSpellLight = 1,
  kSpellTeleportUp = 2,
  kSpellTeleportDown = 3,
  kSpellTeleportRandom = 4,
  kSpellExit = 5,
  kSpellRemoveMapObj = 6,
  kSpellDamage = 7,
  kSpellKill = 8,
  kSpellScript = 9,
};
constexpr uint8_t kItemLock = 3, kItemKey = 4;

// Poison is not printed here: LOOK reports Cond3 for party members only, next to this call.
void PrintConditions(const CGCreature* c) {
  if (c->Delay) PrintMessage("Delayed");
  if (c->Cond4) PrintMessage("Sleeping");
  if (c->Cond1) PrintMessage("Attacks immobilized");
  if (c->Cond2) PrintMessage("Movement immobilized");
}

}  // namespace

// Returns 1 after giving the prompt back. The 0 of an invalid entry or a missing or failed script
// comes without a prompt.
int CGame::LOOK(int32_t x, int32_t y) {
  if (Darkness) {
    PrintMessage("DARKNESS!");
    CMDPrompt();
    return 1;
  }
  // Members of a split party are reported from the party list, with exact hit points. The active
  // character is passed over.
  if (PartySplit && PartyList) {
    for (int32_t p = 1; p <= PartyList->GetSize(); ++p) {
      CPCObject* m = GetLivePM(p);
      if (!m || m == ActivePC || !m->Creature || m->Creature->X != x || m->Creature->Y != y) continue;
      CGCreature* c = m->Creature;
      PrintMessage("%s (%d/%d)", c->GetRealName() ? c->GetRealName() : "", c->CurHP, c->Def ? c->Def->HP : 0);
      PrintConditions(c);
      if (c->Cond3) PrintMessage("Poisoned");
      if (FindNegativePointCM(m->PointCMs)) PrintMessage("Negative modifier");
      if (m->PCFlags & kPCWaiting) PrintMessage("Waiting");
    }
  }
  // Remembers the state of the map, so that the walk can stop once a look script has changed it.
  const uint32_t map = mapChanges;
  bool described = false;
  int32_t rx = x, ry = y;
  // A cell beyond the edge is turned into the border cell whose stack stands for it. Only rx and
  // ry change; x and y stay as given for the tile name at the end.
  if (rx < 0 || ry < 0 || rx >= MapWidth || ry >= MapHeight) ResolveBorderCellXY(&rx, &ry, nullptr);
  uint16_t index = QMap ? QMap->GetTopIndex(rx, ry) : 0;
  while (index) {
    QMapEntry* e = QMap->GetEntry(index, 0, 0);
    if (!e) break;
    // Read before a look script can run, so that stepping on does not need the entry again.
    const uint16_t next = e->Next;
    const char* name = nullptr;
    const char* look = nullptr;
    uint16_t tile = 0;
    int32_t quantity = 0;
    bool shown = true;
    CGCreature* creature = nullptr;
    CGVehicle* vehicle = nullptr;
    CGItem* item = nullptr;
    switch (e->Kind) {
      case kQMCreature:
        creature = RecordAt<CGCreature>(CreatureList, e->ID);
        if (creature && creature->Def) {
          name = creature->GetName();
          // A look text of the NPC's own goes before the text of its creature definition.
          look = creature->NPCDef && creature->NPCDef->Look ? creature->NPCDef->Look : creature->Def->Look;
          tile = ChooseOHFPTile(creature->Def->Tile, creature->Def->VTile);
        } else {
          shown = false;
        }
        break;
      case kQMVehicle:
        vehicle = RecordAt<CGVehicle>(VehicleList, e->ID);
        if (vehicle && vehicle->Def) {
          name = vehicle->GetName();
          look = vehicle->Def->Look;
          tile = ChooseOHFPTile(vehicle->Def->Tile, vehicle->Def->VTile);
        } else {
          shown = false;
        }
        break;
      case kQMLocation: {
        auto* location = RecordAt<CGLocation>(LocationList, e->ID);
        if (location && location->Def) {
          name = location->GetName();
          look = location->Def->Look;
          tile = ChooseOHFPTile(location->Def->Tile, location->Def->VTile);
        } else {
          shown = false;
        }
        break;
      }
      case kQMItem:
        item = RecordAt<CGItem>(ItemList, e->ID);
        if (item && item->Def && !(item->Def->IFlags & CGItemDef::kHidden)) {
          name = item->Def->Name;
          look = item->Def->Look;
          tile = ChooseOHFPTile(item->Def->Tile, item->Def->VTile);
          quantity = item->Quantity;
        } else {
          shown = false;
        }
        break;
      default:
        PrintNewLine();
        PrintMessage("ERROR (LOOK): Invalid object type %d", e->Kind);
        return 0;
    }
    // An object whose tile carries a hidden effect is left out as if it were not there, even when
    // its record is in order.
    if (shown && tile) {
      CGEffect* effect = GetTileEffect(tile);
      if (effect && effect->Type == kEffectHidden) shown = false;
    }
    if (shown) {
      // The separator goes before the second and later objects, so a single object prints without
      // it.
      if (described) PrintMessageNNL("-- ");
      described = true;
      PrintMessageNNL("%s", name ? name : "NOTHING!");
      if (quantity >= 2)
        PrintMessage(" (%d)", quantity);
      else
        PrintNewLine();
      if (look) PrintMessage("%s", look);
      if (vehicle) PrintMessage("HP: %d/%d", vehicle->CurHP, vehicle->Def->HP);
      if (creature) {
        // Creatures show a percentage of their hit points, whereas vehicles show the exact
        // numbers.
        PrintMessage("HP: %d%%", CalcPercent(creature->CurHP, creature->Def->HP));
        if (creature->TargetFlags & kAlly) PrintMessage("Ally");
        PrintConditions(creature);
        // A delayed or sleeping creature shows no behavior. A behavior is also left out when the
        // creature cannot carry it out: mode 7 with Cond1 set prints nothing.
        if (!creature->Delay && !creature->Cond4) {
          const uint8_t m = creature->AIMode;
          if (m == 2 && !creature->Cond2) PrintMessage("Behavior: Staying in place");
          if ((m == 7 || m == 8) && !creature->Cond1) PrintMessage("Behavior: Attacking");
          if ((m == 6 || m == 11) && !creature->Cond2) PrintMessage("Behavior: Retreating");
        }
      }
      if (item) {
        if (EncumbranceOn && item->Def->Weight) {
          // A quantity below 1 counts as one piece. Weight 250 and quantity 3 give 250 * 3 *
          // 0.001, printed as 0.75.
          const double q = item->Quantity > 0 ? item->Quantity : 1;
          PrintMessage("Weight: %g", item->Def->Weight * q * 0.001);
        }
        if (item->ItemFlags & CGItem::kLookScript) {
          // With RefType 3 the item brings its own script and flag value; otherwise both come from
          // its definition. The same test is made for SFlag below and the two must agree.
          const uint16_t script = item->RefType == 3 ? item->RefID2 : item->Def->IScript;
          if (!script) {
            PrintMessage("ERROR (LOOK): Script ID missing");
            return 0;
          }
          ScriptObject.Set(ScriptObjectKind::Item, item);
          ScriptObjectX = static_cast<int16_t>(rx);
          ScriptObjectY = static_cast<int16_t>(ry);
          SFlag = item->RefType == 3 ? item->BParam : item->Def->BParam;
          const int ok = RunScriptByID(script, 6);
          SFlag = 0;
          if (!ok) {
            PrintMessage("ERROR (LOOK): Script %d failed", script);
            return 0;
          }
          // The script may have changed the map: the stack walked is gone.
          if (mapChanges != map) break;
        }
      }
    }
    if (mapChanges != map) break;
    index = next;
  }
  // Reached with nothing described when the stack is empty or holds only unshown objects, so these
  // look like bare ground. After a map change the coordinates belong to another map and no tile is
  // named.
  if (!described && mapChanges == map) {
    const char* tileName = GetTileName(GetMapTileEx(x, y));
    PrintMessage("%s", tileName && *tileName ? tileName : "NOTHING!");
  }
  CMDPrompt();
  return 1;
}

// Returns 1 on every path. Only a successful unlocking reaches EndPlayerTurn, so a failed try
// costs no turn.
int CGame::DoUnlock(int32_t x, int32_t y) {
  CGItem* lock = GetItemAt(x, y, 1);
  if (!lock || !lock->Def) {
    // With no item on the cell, the tile may still be a door of the kEffectLDoor type. It gets its
    // own message, but no key is tried on it.
    const uint16_t effectID = GetCellEffectID(x, y);
    CGEffect* effect = effectID ? GetEffectByID(effectID) : nullptr;
    PrintMessage("%s", effect && effect->Type == kEffectLDoor ? "NO KEY WILL FIT!" : "NOTHING TO UNLOCK THERE!");
    CMDPrompt();
    return 1;
  }
  if (lock->Def->Type != kItemLock) {
    PrintMessage("NOTHING TO UNLOCK THERE!");
    CMDPrompt();
    return 1;
  }
  // RefType 2 gives this one lock a key of its own in place of the key in its definition.
  const uint16_t keyID = lock->RefType == 2 ? lock->RefID2 : lock->Def->RefID;
  CGItem* key = nullptr;
  if (keyID) {
    // A lock that names its key needs exactly that item, and the key is kept.
    key = GetInvItemObj(keyID);
    if (!key || key->Quantity < 1) {
      PrintMessage("NO KEY WILL FIT!");
      CMDPrompt();
      return 1;
    }
  } else {
    // A lock without a key ID takes the first item of the key type that the active character's
    // inventory finds, and uses up one.
    key = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->FindByType(kItemKey) : nullptr;
    if (!key || key->Quantity < 1) {
      PrintMessage("NO KEY!");
      CMDPrompt();
      return 1;
    }
    DecInvItem(key);
    key = nullptr;  // it may be gone
  }
  // Must come before the lock is deleted, since the defender is read from it.
  if (lock->IDefender) {
    AngerCreatureGroup(lock->IDefender, 0);
    ChangeReputation(lock->IDefender, -1);
  }
  if (key && key->Def) PrintMessage("Unlocked with %s", key->Def->Name ? key->Def->Name : "");
  // The slot is emptied so that the list keeps no pointer to the lock deleted below. The
  // comparison leaves the slot alone if it holds something else.
  if (ItemList && RecordAt<CGItem>(ItemList, lock->ObjID) == lock) ItemList->Set(lock->ObjID, nullptr);
  RemoveTopObjectAt(x, y);
  delete lock;
  RedrawPending = 1;
  EndPlayerTurn();
  return 1;
}

// The spell item is taken only at the end, so failures and a cancelled direction keep it. A spell
// that reports "NO EFFECT!" or finds no target does reach the end and costs the item and the turn.
int CGame::CastSSpell() {
  PrintMessageNNL("CAST-");
  if (!ActivePC || ActivePC->ReadySpell == 0) {
    PrintMessage("None");
    CMDPrompt();
    return 1;
  }
  auto* def = RecordAt<CGItemDef>(ItemDefs, ActivePC->ReadySpell);
  PrintMessageNNL("%s", def && def->Name ? def->Name : "");
  auto failed = [this]() {
    PrintMessage("Error (CastSSpell): Could not complete spell");
    CMDPrompt();
    return 0;
  };
  CGItem* held = def ? GetInvItemObj(def->DefID) : nullptr;
  if (def && (!held || held->Quantity < 1)) {
    PrintNewLine();
    PrintMessage("NO SPELL!");
    CMDPrompt();
    return 1;
  }
  if (!def || !def->Spell) {
    PrintNewLine();
    return failed();
  }
  ItemSpell* spell = def->Spell;
  const uint16_t type = spell->SpellKind;
  int32_t tx = PartyX, ty = PartyY;
  if (type >= kSpellRemoveMapObj && type <= kSpellKill) {
    if (!PromptDirectionPos(&tx, &ty)) {
      CMDPrompt();
      return 1;
    }
  }
  if (type < kSpellDamage || type > kSpellScript) PrintNewLine();
  ShowPartyFX(spell->SValue5, spell->SValue4);
  // 2 stands for no check made. CheckCreatureHP may replace it: 0 is a failure, and 1 makes the
  // end of this routine leave out EndPlayerTurn.
  int hpResult = 2;
  switch (type) {
    case kSpellLight: {
      const int16_t power = static_cast<int16_t>(def->PowerID);
      const uint8_t dark = MapGameData ? MapGameData->Dark : 0;
      if (Darkness && LightPoints <= 0) {
        SetDisplayDarkness(0);
        RedrawPending = 1;
      }
      // Darkness 0 or 1 gives way to a light of any power. Above that the power must at least
      // equal it: Dark 3 refuses power 2 and accepts 3.
      if (dark > 1 && power < dark) {
        PrintMessage("NO EFFECT!");
      } else {
        LightPower = power;
        // The new roll replaces the points that are left; it does not add to them.
        LightPoints = static_cast<int16_t>(DiceRoll(spell->SPM[0], spell->SPM[1], spell->SPM[2]));
        LightTimer = 0;
      }
      break;
    }
    case kSpellTeleportUp:
    case kSpellTeleportDown: {
      const uint16_t target = !MapGameData ? 0 : (type == kSpellTeleportUp ? MapGameData->UpMap : MapGameData->DownMap);
      if (!target) {
        PrintMessage("NO EFFECT!");
      } else if (!ChangeMap(target, PartyX, PartyY, 0)) {
        return failed();
      }
      break;
    }
    case kSpellTeleportRandom: {
      int32_t rx = 0, ry = 0;
      if (!GetRandomFreePos(&rx, &ry, GetPartyMoveType()) || !ChangeMap(0, rx, ry, 0)) return failed();
      break;
    }
    case kSpellExit:
      if (!ExitMap1.Map) {
        PrintMessage("NO EFFECT!");
      } else {
        if (!ChangeMap(ExitMap1.Map, ExitMap1.X, ExitMap1.Y, 0)) return failed();
        // The stored exit serves once. It is cleared only after the map change has succeeded, so a
        // failed change leaves it usable.
        ExitMap1.Map = 0;
      }
      break;
    case kSpellRemoveMapObj: {
      const uint16_t tile = GetMapTile(tx, ty);
      if (tile && GetTileTerrain(tile) == spell->SValue1 && MapCells) {
        // Cells lie row by row: with MapWidth 100, cell (5, 2) is index 205. The cast widens the
        // product to 64 bits before it is formed.
        MapCells[static_cast<int64_t>(ty) * MapWidth + tx] = DisplayMode == 2 ? spell->SValue3 : spell->SValue2;
        RedrawPending = 1;
      } else {
        PrintMessage("NO EFFECT!");
      }
      break;
    }
    case kSpellDamage: {
      CGCreature* target = GetAttackTargetAt(tx, ty, 0);
      if (!target) break;
      PrintMessageNNL("--HIT!!!");
      ShowHitFX(target);
      int32_t damage = DiceRoll(spell->SPM[0], spell->SPM[1], spell->SPM[2]);
      // A spell that is not Pure grows with its caster. Attributes of 12 and 15 give 27 / 2 = 13,
      // and with PCAttribMod 0 and level 3 the roll gains 16.
      if (!spell->Pure)
        damage += (ActivePC->Attributes[3] + ActivePC->Attributes[4]) / 2 + PCAttribMod + ActivePC->Level;
      if (damage < 0) damage = 0;
      int32_t left = target->CurHP - damage;
      // Held at the lowest 16-bit value, because narrowing a lower number could turn it into
      // positive hit points.
      if (left < INT16_MIN) left = INT16_MIN;
      target->CurHP = static_cast<int16_t>(left);
      const uint16_t percent = CalcPercent(target->CurHP, target->Def ? target->Def->HP : 0);
      if (Verbosity == 2) {
        PrintMessage(" (HP:%d%%)", percent);
      } else if (Verbosity >= 3) {
        PrintNewLine();
        PrintMessage("Damage: %d  HP:%d%%", damage, percent);
      } else {
        PrintNewLine();
      }
      hpResult = CheckCreatureHP(target, nullptr);
      if (hpResult == 0) return failed();
      break;
    }
    case kSpellKill: {
      CGCreature* target = GetAttackTargetAt(tx, ty, 0);
      if (!target) break;
      PrintMessage("--HIT!!!");
      ShowHitFX(target);
      target->CurHP = 0;
      hpResult = CheckCreatureHP(target, nullptr);
      if (hpResult == 0) return failed();
      break;
    }
    case kSpellScript:
      PrintNewLine();
      if (!RunScriptByID(spell->SValue1, 0)) return failed();
      break;
    default: return failed();
  }
  // Looked up again rather than taken from held, as a script spell may have changed the inventory
  // since. If the item is gone, nothing is taken.
  CGItem* piece = GetInvItemObj(def->DefID);
  if (piece) DecInvItem(piece);
  if (hpResult != 1) EndPlayerTurn();
  return 1;
}

// Returns 1 on every path, errors included. Spell points and the turn are spent only after the
// script has ended without an error or an abort.
int CGame::CastCSpell() {
  CTextDisplay* td = MainTextDisplay;
  if (td) td->SetAutoPause(0);
  const uint16_t* ids = nullptr;
  int16_t count = 0;
  // Casters of type 1 know the spells in their own list; other classes share the list of the
  // class. A missing list leaves ids null, which reads as knowing no spells.
  if (ActivePC && ActivePC->Class && ActivePC->Class->CasterType == 1) {
    if (ActivePC->Spells) ids = ActivePC->Spells->values, count = ActivePC->Spells->count;
  } else if (ActivePC && ActivePC->Class) {
    ids = ActivePC->Class->Spells, count = ActivePC->Class->SpellCount;
  }
  PrintMessage("CAST:");
  if (!CSpells || !ids || count < 1) {
    PrintMessage("You do not know any spells!");
    RestoreTextPause();
    CMDPrompt();
    return 1;
  }
  const int16_t maxSP = static_cast<int16_t>(ActivePC->SPMax);
  // In mode 1 the number typed is a spell ID; otherwise it is a place in the list just shown.
  // Listing and lookup get the same ids, count and maxSP, so that the numbers agree.
  if (CastingMode == 1) {
    ListCSpellsByID(CSpells, ids, count, maxSP, 0);
    PrintMessage("(displayed by ID)");
  } else {
    ListCSpells(CSpells, ids, count, maxSP);
  }
  RestoreTextPause();
  PrintMessageNNL("WHICH? ");
  const char* answer = GetInputString(0);
  CGCSpell* spell = nullptr;
  uint16_t spellID = 0;
  if (answer && *answer) {
    // The first character decides between name and number, so a name that starts with a digit
    // cannot be typed as a name. atoi stops at the first non-digit: "3x" counts as 3.
    if (answer[0] < '0' || answer[0] > '9') {
      spell = FindCSpellByName(CSpells, ids, count, maxSP, answer);
    } else {
      const int32_t n = atoi(answer);
      spell = CastingMode == 1 ? GetKnownCSpell(CSpells, ids, count, maxSP, static_cast<uint16_t>(n))
                               : GetListedCSpell(CSpells, ids, count, maxSP, n);
    }
  }
  // The lookups give a record, but the script's file name and the cache need its ID, which is its
  // place in CSpells counted from 1.
  for (int32_t p = 1; spell && p <= CSpells->GetSize(); ++p)
    if (CSpells->Get(p) == spell) spellID = static_cast<uint16_t>(p);
  if (!spell) {
    PrintMessage("NONE!");
    CMDPrompt();
    return 1;
  }
  PrintMessage("%s", spell->Name ? spell->Name : "");
  if (spell->SPCost > ActivePC->SP) {
    PrintMessage("NOT ENOUGH SP! (requires %d, have %d)", spell->SPCost, ActivePC->SP);
    CMDPrompt();
    return 1;
  }
  // CSpells keeps one loaded script, and RefID tells whose it is. Casting spell 12 twice in a row
  // reads script-spell-12.dat once. A failed load returns before either field changes, so the two
  // still match.
  if (!CSpells->Script || CSpells->RefID != spellID) {
    char name[48];
    snprintf(name, sizeof name, "script-spell-%d.dat", spellID);
    char path[96];
    BuildDataPath(path, sizeof path, ScenarioNum, name);
    CLoadedScript* loaded = LoadScriptFP(path, ScenarioNum);
    if (!loaded) {
      PrintMessage("ERROR (CastCSpell): Could not load script %s", path);
      PrintMessage("Error (CastCSpell): Could not complete spell");
      CMDPrompt();
      return 1;
    }
    CSpells->SetScript(loaded);
    CSpells->RefID = spellID;
  }
  SFlag = spell->BValue;
  SkipCommandEnd = 0;
  const int ok = RunScript(CSpells->Script);
  SFlag = 0;
  if (!ok || ScriptResult == CScriptEngine::ERROR) {
    PrintMessage("Error (CastCSpell): Could not complete spell");
    CMDPrompt();
    return 1;
  }
  // An abort ends the casting without a message, and the spell points are kept.
  if (ScriptResult == CScriptEngine::ABORT) {
    CMDPrompt();
    return 1;
  }
  ActivePC->SP = static_cast<int16_t>(ActivePC->SP - spell->SPCost);
  // After a script that opened the map view, only the spell point field is refreshed; the turn
  // does not end and no prompt is given here.
  if (ScriptOpenedViewMap) {
    ScriptOpenedViewMap = 0;
    UpdateSBField(4, ActivePC->SP);
  } else if (!ZoomAttackOn) {
    EndPlayerTurn();
  } else {
    // With ZoomAttackOn the turn does not end, so the redraw and the death check are made here.
    // The check can end the game, hence the test before the prompt.
    if (RedrawPending) RedrawAll();
    CheckPCDeath();
    if (GameInPlay) {
      UpdateSBField(4, ActivePC->SP);
      CMDPrompt();
    }
  }
  return 1;
}
