// Effects: finding them by ID, by tile and by cell, running an effect's
// power on a character or a creature, and the delays of terrain effects.
#include "data/characters/effect.h"
#include "data/characters/power.h"
#include "data/record_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

// Turns effect IDs, tiles and map cells into effect records and runs the power an effect holds.
// The lookups chain from cell to tile, tile to effect ID and ID to record. The routines that run
// an effect answer 0 for a missing one and 1 for one with no power to run; otherwise they hand the
// power to DoPower, DoPowerNPC or DoPowerPM and return that result. Terrain effects also keep
// counters in CGame between calls.
CGEffect* CGame::GetEffectByID(uint16_t effectID) { return RecordAt<CGEffect>(Effects, effectID); }

CGEffect* CGame::GetTileEffect(uint16_t tile) {
  uint16_t id = GetTileEffectID(tile);
  return id ? GetEffectByID(id) : nullptr;
}

CGEffect* CGame::GetCellEffect(int32_t x, int32_t y) { return GetTileEffect(GetMapTile(x, y)); }

uint16_t CGame::GetCellEffectID(int32_t x, int32_t y) {
  CGEffect* effect = GetCellEffect(x, y);
  return effect ? effect->GameID : 0;
}

CGPower* CGame::GetEffectPower(uint16_t effectID) { return GetEffectPowerDef(GetEffectByID(effectID)); }

int CGame::DoEffect(uint16_t effectID, CGCreature* user, CGCreature* target, uint8_t quiet) {
  CGEffect* effect = GetEffectByID(effectID);
  if (!effect) {
    PrintMessage("ERROR (DoEffect): Effect %d undefined", effectID);
    return 0;
  }
  if (effect->Type != kEffectPower) return 1;
  return DoPower(effect->GetPower(), user, target, &quiet);
}

int CGame::DoEffectObj(CGEffect* effect, CGCreature* user) {
  if (!effect) {
    PrintMessage("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  if (effect->Type != kEffectPower) return 1;
  return DoPower(effect->GetPower(), user, nullptr, nullptr);
}

int CGame::DoEffectNPC(uint16_t effectID, CGCreature* target, CGCreature* user, uint8_t* modifiers) {
  CGEffect* effect = GetEffectByID(effectID);
  if (!effect) return 0;
  if (effect->Type != kEffectPower) return 1;
  return DoPowerNPC(effect->GetPower(), target, user, modifiers);
}

int CGame::DoTerrainEffect(uint16_t effectID, CGCreature* user, CGCreature* creature) {
  CGEffect* effect = GetEffectByID(effectID);
  if (!effect) {
    PrintMessage("ERROR (DoTerrainEffect): No effect defined");
    return 0;
  }
  CGPower* power = effect->GetPower();
  if (!power) return 1;
  // The wait runs down before the effects are compared, so a call for a different effect uses it
  // up too. With Frequency 2, a run is followed by two calls that do nothing, and the third gets
  // past this test.
  if (TerrainDelay > 0) {
    --TerrainDelay;
    return 1;
  }
  TerrainDelay = power->Frequency;
  if (effectID == TerrainEffect) {
    // A whole cycle is Frequency + 1 calls. With Frequency 2 and 7 delay points, this cycle is
    // skipped and 4 points remain.
    if (TerrainDelayPoints >= power->Frequency + 1) {
      TerrainDelayPoints = static_cast<uint8_t>(TerrainDelayPoints - (power->Frequency + 1));
      return 1;
    }
    if (TerrainRatePoints > 0) {
      --TerrainRatePoints;
      return 1;
    }
  } else {
    if (TerrainEffect != 0) {
      TerrainDelayPoints = 0;
      TerrainRatePoints = 0;
    }
    TerrainEffect = effectID;
    TerrainRateBase = power->TurnRate;
    if (TerrainRateBase != 0)
      UpdateTerrainRateDelay();
    else
      ClearTerrainRateDelay();
  }
  TerrainRatePoints = static_cast<uint8_t>(TerrainRatePoints + TerrainPRate);
  // A party that is together takes the power member by member; creature is then not used.
  if (PartyList && !PartySplit) return DoPowerPM(power, user);
  return DoPower(power, user, creature, nullptr);
}
