// The fighting commands of the map views.
#include "commands/combat_commands.h"

#include <cstdlib>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// The kind MagicCmd passes to GetItemDefByKind, so that the number typed is looked up among the
// spells.
constexpr uint8_t kItemSpell = 10;

// Looked up anew at each call, since an attack can change the active character. Null when there is
// no active creature.
CGCreatureDef* ActiveDef(CGame* game) {
  CGCreature* c = game->GetActiveCreature();
  return c ? c->Def : nullptr;
}

// The character's creature definition as it was before a weapon armed it.
struct ArmedValues {
  // These are the definition fields FireCmd overwrites. Another field changed for a shot must be
  // added here and to both the saving and the restoring code.
  int16_t AB = 0;
  int16_t Damage[3] = {0, 0, 0};
  uint16_t Range = 0;
  uint16_t AREffect = 0;
  uint8_t AttackDelay = 0;
  uint16_t RangeFX = 0;
};

}  // namespace

// The attack methods return 0 for a failure, 1 when the command ends without using a turn, and
// another value when the turn is spent. Only the last sets the delay and ends the turn.
int AttackCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("%s", game->Verbosity == 4 ? "ATTACK -- " : "ATTACK--");
  game->MissSound = 4;
  game->HitSound = 5;
  CGCreatureDef* def = ActiveDef(game);
  // A target is selected only if the map allows ranged attacks and the character's Range is above
  // 1; otherwise a direction is asked for.
  const bool ranged = game->MapGameData && game->MapGameData->RangedAttack && def && def->Range > 1;
  const int r = ranged ? game->AttackSelectedTarget(nullptr) : game->AttackInDirection();
  if (r == 0) return 0;
  if (r == 1) return 1;
  def = ActiveDef(game);
  if (def && def->AttackDelay) game->DelayTurns = def->AttackDelay;
  game->EndPlayerTurn();
  return 1;
}

int AttackFPCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  int32_t dx = 0, dy = 0;
  game->GetForwardOffset(&dx, &dy, 1);
  PrintMessageNNL("ATTACK");
  game->MissSound = 4;
  game->HitSound = 5;
  const int r = game->AttackAt(game->PartyX + dx, game->PartyY + dy, 0);
  if (r == 0) return 0;
  if (r == 1) return 1;
  game->EndPlayerTurn();
  return 1;
}

// The shot goes through the ordinary attack methods. For its duration the vehicle weapon's values
// are written into the active character's definition, and they are taken out again before the
// result is looked at.
int FireCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("FIRE ");
  CPCObject* pc = game->ActivePC;
  CGVehicle* vehicle = pc ? pc->Vehicle : nullptr;
  const uint16_t weaponID = vehicle && vehicle->Def ? vehicle->Def->Items[2] : 0;
  if (!weaponID) {
    PrintMessage("WHAT?");
    game->CMDPrompt();
    return 1;
  }
  auto* weapon = RecordAt<CGItemDef>(game->ItemDefs, weaponID);
  CGCreatureDef* def = ActiveDef(game);
  if (!weapon || !def) return 0;
  CGItemDef* ammo = nullptr;
  CGItem* round = nullptr;
  // A weapon with AmmoType 0 fires without ammunition. Any other needs readied ammunition of the
  // same type and at least one round of it in the vehicle's cargo.
  if (weapon->AmmoType) {
    ammo = RecordAt<CGItemDef>(game->ItemDefs, vehicle->Ammo);
    if (!ammo || ammo->AmmoType != weapon->AmmoType) {
      PrintNewLine();
      PrintMessage("Ammo not readied!");
      game->CMDPrompt();
      return 1;
    }
    uint32_t roundPos = 0;
    round = vehicle->Def->CargoCap >= 1 && vehicle->Cargo ? vehicle->Cargo->FindByID(&roundPos, ammo->DefID) : nullptr;
    if (!round) {
      PrintNewLine();
      PrintMessage("Out of ammo!");
      game->CMDPrompt();
      return 1;
    }
  }
  // Taken from the weapon alone, before ammunition adds to the range: a weapon of range 1 still
  // fires in a direction even when its ammunition adds 3.
  const int16_t range = static_cast<int16_t>(weapon->WeaponValues[4]);
  PrintMessageNNL("%s", range < 2 ? "DIRECT-" : "TARGET-");
  game->MissSound = weapon->ISound[0] ? weapon->ISound[0] : 4;
  game->HitSound = weapon->ISound[1] ? weapon->ISound[1] : 5;

  ArmedValues kept;
  kept.AB = def->AB;
  for (int i = 0; i < 3; ++i) kept.Damage[i] = def->Damage[i];
  kept.Range = def->Range;
  kept.AREffect = def->AREffect;
  kept.AttackDelay = def->AttackDelay;
  kept.RangeFX = def->RangeFX;
  const uint8_t keptAmmoType = pc->WeaponAmmoType;
  const uint8_t keptZoom = game->ZoomAttackOn;

  def->AB = static_cast<int16_t>(pc->BaseAB + weapon->WeaponValues[0]);
  def->Damage[0] = static_cast<int16_t>(weapon->WeaponValues[1] + pc->BaseDiceCount);
  def->Damage[1] = static_cast<int16_t>(weapon->WeaponValues[2] + pc->BaseDiceSides);
  // NDMult works as a percentage in whole numbers: 150 times a BaseDDB of 3, divided by 100, gives
  // 4, and a weapon value of 2 makes it 6.
  def->Damage[2] = static_cast<int16_t>(weapon->NDMult * pc->BaseDDB / 100 + weapon->WeaponValues[3]);
  def->Range = weapon->WeaponValues[4];
  def->AREffect = weapon->IEffect;
  def->AttackDelay = weapon->WeaponValue6;
  def->RangeFX = weapon->IRangeFX;
  pc->WeaponAmmoType = 0;
  // Ammunition adds to AB, the fixed damage and the range, while the dice stay the weapon's. Its
  // effect and range picture replace the weapon's only when they are not 0.
  if (ammo) {
    def->AB = static_cast<int16_t>(def->AB + ammo->WeaponValues[0]);
    def->Damage[2] = static_cast<int16_t>(def->Damage[2] + ammo->WeaponValues[3]);
    def->Range = static_cast<uint16_t>(def->Range + ammo->WeaponValues[4]);
    if (ammo->IEffect) def->AREffect = ammo->IEffect;
    if (ammo->IRangeFX) def->RangeFX = ammo->IRangeFX;
  }
  // Must come before the next line clears ZoomAttackOn, as VehicleFireOn records during the shot
  // that it was set.
  if (game->ZoomAttackOn) game->VehicleFireOn = 1;
  game->ZoomAttackOn = 0;

  const int r = range < 2 ? game->AttackInDirection() : game->AttackSelectedTarget("FIRE");

  // The character may have changed during the attack; the definition armed is restored.
  def->AB = kept.AB;
  for (int i = 0; i < 3; ++i) def->Damage[i] = kept.Damage[i];
  def->Range = kept.Range;
  def->AREffect = kept.AREffect;
  def->AttackDelay = kept.AttackDelay;
  def->RangeFX = kept.RangeFX;
  // The pointer is compared before it is written through, because the character may be gone once
  // another is active.
  if (game->ActivePC == pc) pc->WeaponAmmoType = keptAmmoType;
  game->ZoomAttackOn = keptZoom;
  game->VehicleFireOn = 0;

  // Tested only after the restore, so a failed or abandoned shot also leaves the definition as it
  // was. Neither costs a round or a turn.
  if (r == 0) return 0;
  if (r == 1) return 1;
  // The round is searched for again because the attack may have changed the cargo and made the
  // earlier pointer stale.
  if (round && game->ActivePC == pc && pc->Vehicle == vehicle && vehicle->Cargo) {
    uint32_t position = 0;
    round = vehicle->Cargo->FindByID(&position, ammo->DefID);
    // The last round leaves the cargo and is deleted with it.
    const bool last = round && round->Quantity == 1;
    if (round && vehicle->Cargo->DecDelItemNC(round, position, 0) && last) delete round;
  }
  // Read from the weapon, since the definition already has its own delay back.
  if (weapon->WeaponValue6) game->DelayTurns = weapon->WeaponValue6;
  game->EndPlayerTurn();
  return 1;
}

int CastCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  return game->CSpells ? game->CastCSpell() : game->CastSSpell();
}

int MagicCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("MAGIC SPELL READY #: ");
  const char* answer = GetInputString(0);
  // An empty answer or one that is not a number gives 0, which leaves no spell readied. The turn
  // ends in that case too.
  const int32_t n = answer ? atoi(answer) : 0;
  CGItemDef* spell = n ? game->GetItemDefByKind(kItemSpell, n) : nullptr;
  if (game->ActivePC) game->ActivePC->ReadySpell = spell ? spell->DefID : 0;
  PrintMessage("SPELL READY => %s", spell && spell->Name ? spell->Name : "None");
  game->EndPlayerTurn();
  return 1;
}
