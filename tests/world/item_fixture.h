// A game object for the item tests: item and vehicle definitions made in
// code, a character with an empty inventory, a small map of items with its
// quality map, and a headless text display whose keyboard input takes the
// keys a test queues.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "support/engine_globals.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"

using testsupport::Has;

class ItemInputHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_DESTROY) {
      ARequestQuit();
      return 1;
    }
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

// Item IDs of the fixture's definitions.
enum : uint16_t {
  kArrow = 1,
  kBow,
  kAxe,
  kShield,
  kKey,
  kScroll,
  kTorch,
  kChest,
  kBag,
  kHourglass,
  kSword,
  kMail,
  kGold,
  kRaftItem,
  kDefCount = kRaftItem
};

// A script run that the fixture's scripts recorded: the number the script
// gave itself, the run mode, the script flag and the item in the script's
// object slot at the time.
struct ItemScriptRun {
  uint16_t script;
  uint8_t mode;
  uint8_t sflag;
  CGItem* object;
  bool operator==(const ItemScriptRun&) const = default;
};
inline std::vector<ItemScriptRun> gItemScriptRuns;

// The first line of every script the fixture writes (CheckPos in the table):
// records the run.
inline int RecordItemScriptRun(CGame* game, CScriptEngine*, CScriptCommand* line) {
  gItemScriptRuns.push_back(ItemScriptRun{ScriptArgU16(line, 0), game->ScriptRunMode, game->SFlag,
                                          game->ScriptObject.Get<CGItem>(ScriptObjectKind::Item)});
  return 1;
}

class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    gDebugOn = 0;
    ASSERT_EQ(ACreateMainWindow(0, 0, 800, 600), 1);
    ASetMessageHandler(&handler);
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, 0);
    td->SetSize(80, 30);
    ASSERT_EQ(td->InitBuffer(400), 1);
    ASSERT_EQ(td->SetDefaultFont(1, nullptr), 1);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    SetCurrentInput(input.get());
    SetCurrentTD(td.get());

    game = std::make_unique<CGame>();
    gItemScriptRuns.clear();
    game->ScriptCommands[GetScriptCommandCode("CheckPos")] = &RecordItemScriptRun;
    game->UIControl = &control;
    control.UIMode = kUIModeOverhead;
    game->MainTextDisplay = td.get();
    game->GameInPlay = 1;
    game->ItemDefs = new CVPList;
    game->ItemDefs->Init(kDefCount);
    Def(kArrow, "Arrow", kItemTypeAmmo).AmmoType = 1;
    CGItemDef& bow = Def(kBow, "Bow", 0, CGItemDef::kWeapon | CGItemDef::kGettable);
    bow.AmmoType = 1;
    bow.WeaponValues[0] = 2, bow.WeaponValues[1] = 1, bow.WeaponValues[2] = 6, bow.WeaponValues[4] = 5;
    CGItemDef& axe = Def(kAxe, "Axe", 0, CGItemDef::kWeapon | CGItemDef::kTwoHanded | CGItemDef::kGettable);
    axe.WeaponValues[0] = 1, axe.WeaponValues[1] = 2, axe.WeaponValues[2] = 8, axe.WeaponValues[3] = 3;
    axe.NDMult = 50;
    Def(kShield, "Shield", kItemTypeShield).ArmorValue = 2;
    Def(kKey, "Brass Key", kItemTypeKey);
    CGItemDef& scroll = Def(kScroll, "Scroll", kItemTypeScript, CGItemDef::kGettable, 0, 0, 3);
    scroll.IScript = 40;
    Def(kTorch, "Torch", kItemTypeLight).Charges = 50;
    Def(kChest, "Chest", kItemTypeContainer, 0).ITreasure = 7;
    Def(kBag, "Bag", kItemTypeIContainer).Capacity = 10000;
    CGItemDef& glass = Def(kHourglass, "Hourglass", kItemTypeNegate);
    glass.Charges = 5;
    Def(kSword, "Sword", 0, CGItemDef::kWeapon | CGItemDef::kGettable);
    Def(kMail, "Mail", 0, CGItemDef::kArmor | CGItemDef::kGettable).ArmorValue = 4;
    Def(kGold, "Gold", kItemTypeCurrency);
    Def(kRaftItem, "Raft", kItemTypeVehicle).RefID = 1;

    game->VehicleDefs = new CVPList;
    game->VehicleDefs->Init(2);
    auto* raft = new CGVehicleDef;
    SetOwnedString(&raft->Name, "Raft");
    raft->DefID = 1;
    raft->TCap = 3;
    raft->ItemDef = kRaftItem;
    raft->CargoCap = 7000;
    game->VehicleDefs->Set(1, raft);

    auto* pc = new CPCObject;
    ASSERT_EQ(pc->Init(), 1);
    pc->Inventory->Items = new CVPList;
    pc->Inventory->Items->Init(kDefCount);
    pc->Inventory->ItemDefs = game->ItemDefs;
    pc->Creature->Def->TCap = 3;
    pc->Creature->CurHP = 20;
    pc->MaxWeight = 100000;
    SetOwnedString(&pc->Creature->Def->Name, "Hero");
    game->ActivePC = pc;

    game->MapWidth = 8;
    game->MapHeight = 6;
    game->QMap = new CQMap;
    ASSERT_EQ(game->QMap->Init(8, 6, 16), 1);
    game->ItemList = new CVPList;
    game->ItemList->Init(8);
    game->VehicleList = new CVPList;
    game->VehicleList->Init(4);
    game->MapGameData = new CMapGameData;
    game->MapGameData->Save = 1;
    game->PartyX = 2;
    game->PartyY = 2;
    game->FoodRate = INT16_MAX;
    game->DisplayOn = 0;  // no map display: the turn's redraw has no screen here
    ClearPrintedLines();
  }

  void TearDown() override {
    game.reset();  // frees the definitions with the rest
    handler.input = nullptr;
    SetCurrentInput(nullptr);
    SetCurrentTD(nullptr);
    ASetMessageHandler(nullptr);
    ClearPrintedLines();
  }

  CGItemDef& Def(uint16_t id, const char* name, uint16_t type, uint8_t flags = CGItemDef::kGettable,
                 uint32_t weight = 0, uint32_t max = 0, uint16_t charges = 0) {
    auto* def = new CGItemDef;
    SetOwnedString(&def->Name, name);
    def->DefID = id;
    def->Type = type;
    def->IFlags = flags;
    def->Weight = weight;
    def->Max = max;
    def->Charges = charges;
    def->Tile = 6;
    game->ItemDefs->Set(id, def);
    return *def;
  }
  CGItemDef& D(uint16_t id) { return *RecordAt<CGItemDef>(game->ItemDefs, id); }
  CPCObject& pc() { return *game->ActivePC; }
  CGItem* Held(uint16_t id) { return pc().Inventory->GetByID(id); }
  // Gives the character n pieces of an item through the inventory's own add.
  CGItem* Give(uint16_t id, int32_t n) {
    CGItem* stack = game->GetInvItemObj(id);
    EXPECT_NE(stack, nullptr);
    if (stack) {
      EXPECT_NE(game->ApplyIncInvItem(stack, n, 0, nullptr), nullptr);
    }
    return stack;
  }
  CGItem* Ground(uint16_t id, int32_t n, int16_t x = -1, int16_t y = -1) {
    CGItem* item = game->CreateApplyItem(id, x < 0 ? static_cast<int16_t>(game->PartyX) : x,
                                         y < 0 ? static_cast<int16_t>(game->PartyY) : y);
    EXPECT_NE(item, nullptr);
    if (item) item->Quantity = n;
    return item;
  }
  // DATA1\script<id>.dat: records its run, then ends in the state ("NORM",
  // "ABORT", ...).
  void Script(uint16_t id, const std::string& end) const {
    dir.Write("script" + std::to_string(id) + ".dat",
              "SCRIPT: 2\n1 CheckPos " + std::to_string(id) + "\n2 BREAK " + end + "\nEND\n");
  }
  // Queues the input for the next waits: "key NAME" and "type TEXT" lines.
  static void Keys(const std::string& script) { ASSERT_TRUE(win::headless::LoadScript(script)); }
  static std::vector<std::string> Lines() { return PrintedLines(); }
  // The world turns run so far: the food timer counts them (its rate is out
  // of reach), except for turns won back by negating time.
  int Turns() const { return game->FoodTimer; }
  int32_t ItemsOnMap() const { return game->ItemList->GetCount(); }

  testsupport::ScenarioDir dir;  // the current directory while the test runs
  ItemInputHandler handler;
  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;
  CGameUIControl control;
  std::unique_ptr<CGame> game;
};
