// Every capability of the engine, each reached through the headless host on a
// copy of the demo scenario: a row names what the player, the scenario's
// author or its developer does, the keys that do it (after a new game with
// the default character, alone, unless the row starts at the start menu) and
// a line that only that capability prints. Script commands are typed into
// the script console (Shift+F12), which shows the line a jump lands on as
// "Tag: n".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_run.h"
#include "support/host_runner.h"

namespace {

using testsupport::Has;
using testsupport::HostRun;
using testsupport::RunHost;
using testsupport::SnapLines;
using testsupport::TempDir;

namespace fs = std::filesystem;

// Turns a table of key sequences into one end-to-end test per row. KeyScript expands a row's keys
// into a host script that ends in a single snapshot, and the parameterised test plays it on a
// private copy of the demo and looks for the row's line in that snapshot. Within a row the order
// of keys is essential, since each step builds on where the last one left the game. Between rows
// nothing is shared: a save or a converted file made by one is not there for the next, so a row
// that needs such a state has to create it with its own keys.
struct Reach {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits without blanks; otherwise the test framework refuses the suite.
  const char* what;  // the capability, as a test name
  // When true, KeyScript puts the keys 1, Y and SPACE in front. The Y is needed because the demo
  // allows a party and asks before it starts with one character. Rows about the start menu's own
  // entries, such as the one that begins with F2 and then A, set it to false, as there the same
  // keys have another meaning.
  bool inGame;       // the keys follow a new game; else they start at the start menu
  // A semicolon splits even inside a typed text, so no text may contain one. Many rows walk the
  // same way first: "key RIGHT*30;key Y;wait 500" leads into the town in several of them, and the
  // weapon row repeats the whole container row before going on. A change to the demo's maps or to
  // what stands on them can therefore break rows that seem to have nothing to do with it.
  const char* keys;  // key-script lines joined by ';'
  // Must still be on the screen after the last key, because only the final snapshot is searched.
  // Rows that test a script jump use a number of their own, such as 417 or 418, so that a tag
  // cannot be mistaken for another row's. Where the last command is given without arguments, as in
  // "Sound", the expected error carries the command's name and so shows which command took the
  // line.
  const char* line;  // printed by this capability only
};

// clang-format off
const Reach kReached[] = {
    {"StartsANewGameOnTheStartMap", true, "", "Salt and grass: you stand on a field by the sea."},
    {"WalksAStep", true, "key RIGHT", "CMD: EAST"},
    {"IsStoppedByWater", true, "key LEFT;key UP;key LEFT;key LEFT", "CMD: WEST--INVALID MOVE!"},
    {"IsSlowedByRoughGround", true, "key LEFT;key UP", "CMD: NORTH--SLOW MOVEMENT!"},
    {"StepsOnAPositionTrigger", true, "key LEFT;key UP", "Something glints in the dust: a brass button."},
    {"ReadsASignpostOnce", true, "key RIGHT", "A weathered signpost: 'Coast road. Town to the east.'"},
    {"IsAttackedByACreature", true, "key RIGHT;key RIGHT;key DOWN", "Giant Rat ATTACKS"},
    {"ReadiesASpellItem", true, "key RIGHT;key RIGHT;key DOWN;key M;type 2;key RETURN", "SPELL READY => Wand of Sparks"},
    {"KillsACreatureForItsTreasure", true, "key RIGHT;key RIGHT;key DOWN;key A;key DOWN", "You gain: Gold Coin"},
    {"TalksToANPC", true, "key RIGHT;key UP;key T;key UP", "CMD: TALK -- NORTH -- Harbour Master"},
    {"RepairsAVehicleAtTheYard", true, "key RIGHT;key UP;key T;key UP;key Y", "The harbour yard mends:"},
    {"TakesFromAContainer", true, "key LEFT;key UP;key G;key SPACE;key UP;key G;key SPACE;key DOWN;key DOWN;key RIGHT;key DOWN;key G;key T;type 1;key RETURN", "1: 1 Battle Axe"},
    {"ReadiesAWeapon", true, "key LEFT;key UP;key G;key SPACE;key UP;key G;key SPACE;key DOWN;key DOWN;key RIGHT;key DOWN;key G;key T;type 1;key RETURN;key RETURN;key R;type 2;key RETURN", "Battle Axe ready."},
    {"WearsArmor", true, "key W;type 1;key RETURN", "Leather Armor worn."},
    {"IgnitesATorch", true, "key I", "CMD: IGNITE A Torch"},
    {"OpensTheScriptConsole", true, "shift F12;type Message \"Reached.\";key RETURN", "Reached."},
    {"OpensTheCheatMenu", true, "key F12", "Press F1 for cheat help/menu"},
    {"CountsConversations", true, "key F12;key C;key O;key 1", "Conv list:"},
    {"OpensTheSpecialOptionsMenu", false, "key F2", "Special Options Menu"},
    {"DrawsVectorFrames", false, "key F2;key A;key RETURN", "Displaying"},
    {"PlaysSounds", false, "key F2;key B;key I;type 2;key RETURN;key RETURN", "Playing..."},
    {"ConvertsABitmap", false, "key F2;key C;type sign;key RETURN", "Converting bitmap ... DONE"},
    {"StripsDataFiles", false, "key F2;key E;key RETURN;key Y", "processed)"},
    {"CombinesFiles", false, "key F2;key F;key S;type stripped;key RETURN;key SPACE;key C;key Y", "Destination: stripped.cf"},
    {"RunsTheTextDisplayBenchmark", false, "key F2;key Z;type 1;key RETURN", "*** Benchmarks ***"},
    {"OpensTheAdvancedMenu", false, "key A", "Advanced Options Menu"},
    {"ReadsASign", true, "key UP;key E", "West: the lake and its ship. East: the town."},
    {"BoardsAShip", true, "key UP;key DOWN;key RIGHT*3;key UP*4;key LEFT;key B", "CMD: BOARD Ship"},
    {"LeavesAVehicle", true, "key UP;key DOWN;key RIGHT*3;key UP*4;key LEFT;key B;key X", "CMD: X-IT"},
    {"RidesAHorse", true, "key UP;key DOWN;key RIGHT*3;key UP*4;key LEFT;key B;key UP;key UP;key DOWN;key X;key RIGHT;key DOWN*5;key RIGHT*3;key DOWN;key B", "CMD: BOARD Horse"},
    {"EntersATownByItsEdge", true, "key RIGHT*30;key Y;wait 500", "The road leads in through the town gate."},
    {"SpringsATrap", true, "key RIGHT*5;key UP", "Spikes pierce your feet: 5 damage!"},
    {"SleepsInPoisonFlowers", true, "key RIGHT*5;key UP;key RIGHT;key RIGHT;wait 20000", "Sleeping Flowers"},
    {"MeetsASpirit", true, "key RIGHT*5;key UP;key RIGHT;key RIGHT;wait 20000;key RIGHT", "The spirit whispers: beware the red flowers, traveller."},
    {"LooksInAMirror", true, "key LEFT;key DOWN", "In the mirror a giant rat looks back at you."},
    {"SavesUnderAName", true, "key F3;type reached;key ENTER", "Please enter save name: reached"},
    {"LoadsASave", true, "key F3;type reached;key ENTER;key RIGHT;key F4;key ENTER", "Please enter save name: reached"},
    {"QuitsAndSaves", true, "key Q", "Do you wish to save the game?"},
    {"OpensTheOptionsMenu", true, "key F2", "*** Options ***"},
    {"WalksIntoAFirstPersonCellar", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;key UP*9;key RIGHT;key RIGHT;key UP;key UP;key Y;wait 500", "Steps lead down into the cellar."},
    {"EntersAHut", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;key DOWN*8;key RIGHT;key RIGHT;key DOWN;key DOWN;key Y;wait 500", "You step into the hut."},
    {"UnlocksTheScreen", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;key DOWN*8;key RIGHT;key RIGHT;key DOWN;key DOWN;key Y;wait 500;key DOWN;key DOWN;key RIGHT;key RIGHT;key UP;key SPACE;key F8", "CMD: Screen unlocked"},
    {"TalksThroughATopicScript", true, "key RIGHT;key UP;key T;key UP;key Y;key LEFT;key LEFT;key T;key LEFT;type fish;key ENTER", "Herring, mostly. The sea is cold and the fish are fat."},
    {"GathersAParty", false, "key 2;key L;type DATA1\\ann.dat;key RETURN;key P;key A", "Allowed: 3"},
    {"RestsATurn", true, "key SPACE", "CMD: PASS"},
    {"TurnsInTheFirstPersonView", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;key UP*9;key RIGHT;key RIGHT;key UP;key UP;key Y;wait 500;key RIGHT;wait 250", "CMD: RIGHT"},
    {"BuysFromAStore", true, "key LEFT;key RIGHT*29;key Y;wait 500;key RIGHT*4;key T;key UP;key B", "Old Marta sells:"},
    {"SellsToAStore", true, "key LEFT;key RIGHT*29;key Y;wait 500;key RIGHT*4;key T;key UP;key S;type 2;key ENTER;type 1;key ENTER", "You sell 1 Torch for 3"},
    {"ShowsACompoundMessageFromAScript", true, "shift F12;type CMessage \"A compound message.\";key RETURN", "A compound message."},
    {"TeleportsAndTestsThePosition", true, "shift F12;type Teleport 0 5 3;key RETURN;type CheckPos 0 5 3 417;key RETURN", "Tag: 417"},
    {"MovesThePartyFromAScript", true, "shift F12;type Teleport 0 5 3;key RETURN;type Move EAST -SIMPLE;key RETURN;type CheckPos 0 6 3 418;key RETURN", "Tag: 418"},
    {"ChangesAndTestsATile", true, "shift F12;type AlterTiles 7 0 0;key RETURN;type CheckTile 7 PC 410;key RETURN", "Tag: 410"},
    {"TestsTheTerrainUnderfoot", true, "shift F12;type CheckPCTerrain LAND 402;key RETURN", "Tag: 402"},
    {"TestsTheCreaturesOfTheMap", true, "shift F12;type CheckCreatures 1 ENEMY 406;key RETURN", "Tag: 406"},
    {"SetsAndChecksAStoryFlag", true, "shift F12;type SetFlag 5 3;key RETURN;type CheckFlag 5 3 N407;key RETURN", "Tag: 407"},
    {"DarkensTheMap", true, "shift F12;type SetDarkness DARK;key RETURN;type CheckDarkness 403;key RETURN", "Tag: 403"},
    {"TestsVisibilityByLight", true, "shift F12;type SetLightSource 100;key RETURN;type CheckVis 412 -NODARK;key RETURN", "Tag: 412"},
    {"RollsAnAbilityCheck", true, "shift F12;type AbilCheck STR 5 413;key RETURN", "Tag: 413"},
    {"DealsDamageFromAScript", true, "shift F12;type Damage 1;key RETURN", "You take 1 point(s) of damage!"},
    {"GivesAnItemFromAScript", true, "shift F12;type GiveItem 2 12 -SHOW;key RETURN", "You gain: Short Sword: 12"},
    {"TestsTheInventoryFromAScript", true, "shift F12;type GiveItem 2 12;key RETURN;type CheckItem 2 5 404;key RETURN", "Tag: 404"},
    {"GivesExperienceFromAScript", true, "shift F12;type Give XP 10 -SHOW;key RETURN", "You gain 10 XP"},
    {"ChecksAGameValue", true, "shift F12;type Check CREDIT == 0 N405;key RETURN", "Tag: 405"},
    {"MakesAnItemFromAScript", true, "shift F12;type Teleport 0 5 3;key RETURN;type MakeMapObj I 2 5 3 -Q 3;key RETURN;key RETURN;key G", "CMD: GET 3 Short Sword"},
    {"TellsWhyAScriptRuns", true, "shift F12;type CheckScriptType NONE 510;key RETURN", "Tag: 510"},
    {"MarksAndTestsATrigger", true, "shift F12;type SetTrigger 4 DONE 1;key RETURN;type CheckTriggerDone 4 511;key RETURN", "Tag: 511"},
    {"KeepsAStoredValue", true, "shift F12;type AdjustStoredValue 21 7;key RETURN;type CheckStoredValue 21 == 7 512;key RETURN", "Tag: 512"},
    {"ComparesASpellsCost", true, "shift F12;type CheckSPCost 1 == 4 513;key RETURN", "Tag: 513"},
    {"CreatesACharacterByPrompts", false, "key 2;key C;key P", "(Use return or 0 to exit)"},
    {"CreatesACharacterOnAForm", false, "key 2;key C;key E", "- All values must be complete to verify"},
    {"CreatesACharacterTheTraditionalWay", false, "key 2;key C;key T", "POINTS LEFT TO DISTRIBUTE : 60"},
    {"RetreatsFromAZoomMap", true, "key RIGHT;key RIGHT;key UP;key E;key RIGHT*5;key A;key RIGHT;key DOWN;key DOWN;key Y", "The orc group chases you!"},
    {"FliesTheBalloonToALanding", true, "key RIGHT*9;key DOWN;key B;key L;wait 600;key RIGHT;wait 500;key L", "CMD: LAND Balloon."},
    {"FliesTheStarRocketBetweenPlanets", true, "key RIGHT*9;key DOWN;key RIGHT;key RIGHT;key RIGHT;key B;key L;wait 200;key H;type 10;key RETURN;type 20;key RETURN;type 30;key RETURN", "YOU ARE ORBITTING Verdant."},
    {"WinsAZoomFight", true, "key RIGHT;key RIGHT;key UP;key E;key RIGHT*5;key A;key RIGHT;key F12;key Z;key W", "Victory!"},
    {"DrinksFromAHealingFountain", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;ctrl U;key RIGHT", "You look well already."},
    {"ListsTheCheatHelp", true, "key F12;key F1", "IN: Invinsible PC"},
    {"ListsTheMapsCreatures", true, "key F12;key L;key C", "1 at 6 14: Giant Rat (enemy)"},
    {"WeighsACombat", true, "key F12;key M;key A;key C;type 1;key RETURN;key F12;key B;key SPACE", "Chance for Giant Rat to hit per round: 70%"},
    {"ShowsTheGamesVariables", true, "key F12;key V;key A", "Food: timer=0, rate=4, base rate=4"},
    {"TestsAnEncounterTable", true, "key LEFT;key DOWN;key LEFT;key LEFT", "A hunter's post: 'Spiders in the woods!'"},
    {"TellsTheMapsAttackType", true, "key LEFT;key DOWN;key LEFT;key LEFT", "'Fights here are fought where they start.'"},
    {"SpringsANetTrap", true, "key RIGHT*8;key UP", "A net drops over you! You struggle free after a while."},
    {"KeepsAScriptValue", true, "shift F12;type ScriptVal -SETN 7 -DISPLAYN;key RETURN;type ScriptVal -SETN 7 -CHECKN == 7 N523;key RETURN", "Tag: 523"},
    {"TestsTheZoomState", true, "shift F12;type CheckZoom !ACTIVE 520;key RETURN", "Tag: 520"},
    {"VerifiesTheMapsEncounterTable", true, "shift F12;type VerifyRE 521;key RETURN", "Tag: 521"},
    {"RunsAnEffectFromAScript", true, "shift F12;type Effect 1;key RETURN", "Swamp Fumes resisted by Antidote Charm"},
    {"OpensThePluginConsole", true, "key F12;key 189;type ping;key RETURN", "pong"},
    {"AsksAPlugInThroughAScript", true, "key DOWN*3", "An old woman by the road reads your fortune:"},
    {"HiresAPartyMember", true, "key DOWN*3;key RIGHT*2", "Dag the hireling joins you for a share of the road."},
    {"WalksThePartyMemberByMember", true, "key DOWN*3;key RIGHT*4", "Aldric drinks and feels refreshed."},
    {"SellsFromAnInventoryMenu", true, "key DOWN*3;key RIGHT*6", "1: 5 Arrow for 4 gold"},
    {"RunsATemplateMenu", true, "key DOWN*3;key RIGHT*6;type 1;key RETURN;type 2;key RETURN;key RIGHT*2", "2: A lost cart"},
    {"LooksWithAReboundKey", true, "key H;key RIGHT", "LOOK -- EAST -- Road"},
    {"ListsTheCharactersStatistics", true, "key 1", "Attributes: 22 22 22 20 20 20"},
    {"ShowsTheStatisticsPage", true, "key Z", "STRENGTH: 22 AGILITY: 22 STAMINA: 22"},
    {"ListsTheInventory", true, "ctrl I", "Wand of Sparks: 5 (W:0.5)"},
    {"MarksTheCreaturesByState", true, "key RETURN", "SHOW OBJECT STATE - NOT MET"},
    {"PaintsASignAtRunTime", true, "key RIGHT*30;key Y;wait 500;key RIGHT*6;key DOWN", "The painter paints your likeness on his signboard"},
    {"ShowsTheQuickHelp", true, "key F1", "K: \"Klimb\" (climb) rope, ladder, stairs, etc."},
    {"SetsTheCastingMode", true, "key F2;key C", "*** Switch Casting Mode ***"},
    {"SetsTheInventoryOrder", true, "key F2;key I", "*** Inventory Options ***"},
    {"ReordersTheKnownSpells", true, "key F2;key K", "No list of known spells"},
    {"WritesTheHelpToAFile", true, "key F2;key F1;type help.txt;key RETURN", "? help.txt Done"},
    {"WalksACircleOfCells", true, "shift F12;type StartCircleIterator PC 1;key RETURN;type SetTargetCircleIterator 531;key RETURN;type CheckTarget 530 -VIEW UNBLOCKED;key RETURN", "Tag: 530"},
    {"CallsAScript", true, "shift F12;type Script 9;key RETURN", "The cold water clears your head."},
    {"OpensAndLeavesAZoomMapFromAScript", true, "key RIGHT;key RIGHT;key UP;key E;key RIGHT*5;shift F12;type EnterZM;key RETURN;type InitZMEnemies 2;key RETURN;type CheckZoom ACTIVE 532;key RETURN;type ExitZM;key RETURN;type CheckZoom !ACTIVE 533;key RETURN", "Tag: 533"},
    {"MakesEditsAndDeletesAVectorFrame", true, "shift F12;type CreateVFrame 20 -ECOUNT 4;key RETURN;type EditVFrame 20 -ECOLOR 1 2 3 -ELINE 0 0 5 5;key RETURN;type DeleteVFrame 20;key RETURN;type DeleteVFrame 20;key RETURN", "SCRIPT ERROR (DeleteVFrame): Could not delete ID 20"},
    {"AimsASparkRod", true, "key RIGHT*30;key Y;wait 500;key RIGHT*7;key DOWN;key LEFT;key G;key SPACE;ctrl U;key I;type 1;key RETURN", "DIST: 0"},
    {"PlaysASoundFromAScript", true, "shift F12;type Sound 2;key RETURN;type Sound;key RETURN", "SCRIPT ERROR (Sound): Argument underrun"},
    {"QueriesACellFromAScript", true, "shift F12;type Pos PC -TAG 541;key RETURN;type Pos;key RETURN", "SCRIPT ERROR (Pos): Argument underrun"},
    {"PlacesMovesAndRemovesAMapObjectFromAScript", true, "shift F12;type PlaceMapObj Item 2;key RETURN;type MoveMapObj Item 2 5 3;key RETURN;type RemoveMapObj Item 2;key RETURN;type RemoveMapObj;key RETURN", "SCRIPT ERROR (RemoveMapObj): Argument underrun"},
    {"SetsACreatureFromAScript", true, "shift F12;type SetCreature 1 -MET;key RETURN;type SetCreature;key RETURN", "SCRIPT ERROR (SetCreature): Argument underrun"},
    {"GivesAResistanceFromAScript", true, "shift F12;type PCRes;key RETURN", "SCRIPT ERROR (PCRes): Argument underrun"},
    {"SetsAGameValueFromAScript", true, "shift F12;type Set PCDELAY 2;key RETURN;type Set;key RETURN", "SCRIPT ERROR (Set): Argument underrun"},
    {"TradesCargoFromAScript", true, "shift F12;type GiveCargo;key RETURN", "SCRIPT ERROR (GiveCargo): Argument underrun"},
    {"MakesACreatureByCheat", true, "key F12;key M;key A;key C;type 1;key RETURN", "> MAKE CREATURE"},
    {"TeleportsByCheat", true, "key F12;key T;key E;type 1;key RETURN;key RETURN", "> TELEPORT"},
    {"RunsTheGameBenchmarks", true, "key F12;key 1", "1) Multi-freemove (East)"},
    {"RepairsTheCarriedWeight", true, "key F2;key F2;key B;type 4;key RETURN", "!!! BUG FIX OPTION: RECALCULATE ENCUMBRANCE !!!"},
    {"ConvertsAnOldSave", false, "key A;key 1;type old;key RETURN", "Invalid save, canceled"},
};
// clang-format on

// The row's keys as script lines; "key RIGHT*3" stands for three lines.
std::string KeyScript(const Reach& row) {
  // Plug-ins are allowed for each row, not just for those that talk to one, which spares the table
  // a further column. The line stands ahead of the new game's keys.
  std::string script = std::string("allow plugins\n") + (row.inGame ? "key 1\nkey Y\nkey SPACE\n" : "");
  std::stringstream keys(row.keys);
  std::string line;
  // The parts are taken as they stand, with no trimming, so a blank after a semicolon would become
  // part of the script line. A semicolon at the very end adds nothing, but two in a row would add
  // an empty line.
  while (std::getline(keys, line, ';')) {
    int times = 1;
    // Only a last star with a digit right behind it counts as a repeat, so a star followed by a
    // letter or ending the line stays in the text. This holds for typed text too: "type 2*3" would
    // become "type 2" three times. The cast is needed because isdigit is undefined for negative
    // char values.
    if (size_t star = line.rfind('*'); star != std::string::npos && star + 1 < line.size() &&
                                       std::isdigit(static_cast<unsigned char>(line[star + 1]))) {
      // The count is read before the line is cut, since the cut removes it. For "key RIGHT*30" the
      // star is at index 9: stoi reads 30 and the line shrinks to its first nine characters, "key
      // RIGHT". A count of 0 would drop the line altogether.
      times = std::stoi(line.substr(star + 1));
      line.resize(star);
    }
    // Each repeat is a separate script line, so "key DOWN*3;key RIGHT*2" ends up as five key
    // lines, in that order.
    for (int i = 0; i < times; ++i) script += line + "\n";
  }
  // The snapshot comes last so that it holds the outcome of the whole sequence. Its name has to
  // agree with the one the test hands to SnapLines.
  return script + "snap reached\n";
}

// Adds no members: the base class supplies the row through GetParam, and what a run needs is built
// inside the test body.
class Reached : public ::testing::TestWithParam<Reach> {};

TEST_P(Reached, ThroughTheHeadlessHost) {
  const Reach& row = GetParam();
  const fs::path demo = fs::path(DRELM_SOURCE_DIR) / "demo";
  TempDir dir("reached");
  const fs::path root(dir.Path());
  // Rows that save, strip or convert write to the copy, so the demo in the source tree stays as it
  // is and each row meets it unchanged. The recursive option is needed to bring along the contents
  // of subdirectories; without it only the files directly in DATA1 would be copied.
  fs::copy(demo / "DATA1", root / "DATA1", fs::copy_options::recursive);
  // This file and the bitmap go beside DATA1, not into it. They are copied for each row, whether
  // it uses them or not, so the table needs no setup of its own.
  fs::copy_file(demo / "DFStrip.cfg", root / "DFStrip.cfg");
  // The bitmap row types the bare name "sign", so the copy has to keep this file name.
  fs::copy_file(demo / "sign.bmp", root / "sign.bmp");
  // The row that combines files types "stripped" as its directory and expects the destination
  // stripped.cf, so the directory must exist under this name before the host starts. It starts out
  // empty.
  fs::create_directory(root / "stripped");
  HostRun run = RunHost(dir, KeyScript(row));
  // Stops the test here if the run itself failed, so that a failed run is reported as such and not
  // as a missing line.
  ASSERT_TRUE(testsupport::RanCleanly(run));
  auto lines = SnapLines(run, "reached");
  // The rows are joined only for the failure message; the search below works on the separate
  // lines.
  std::string shown;
  for (const std::string& l : lines) shown += l + "\n";
  // On failure the whole last screen is printed, because a long route usually fails at an earlier
  // step, and the screen shows where the sequence came to a halt.
  EXPECT_TRUE(Has(lines, row.line)) << row.what << ": no \"" << row.line << "\" in\n" << shown;
  // Both placeholder texts are refused even if the expected line was found. As expectations, not
  // assertions, these checks are also reported together with a missing line.
  EXPECT_FALSE(Has(lines, "not implemented yet"));
  EXPECT_FALSE(Has(lines, "(not built yet)"));
}

// Each row is registered as a test of its own, so one can be run alone by a filter such as
// Engine/Reached.ThroughTheHeadlessHost/WalksAStep. ValuesIn copies the rows, which is cheap and
// stays valid because they hold just a flag and pointers to string literals. Without the naming
// function the tests would be called by their index, and inserting a row would shift the names of
// those after it.
INSTANTIATE_TEST_SUITE_P(Engine, Reached, ::testing::ValuesIn(kReached),
                         [](const ::testing::TestParamInfo<Reach>& row) { return std::string(row.param.what); });

}  // namespace
