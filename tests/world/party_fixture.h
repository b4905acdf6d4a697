// A game on a small map with a party made by the test: members with a
// name, hit points and a cell of their own.
#pragma once

#include <string>
#include <vector>

#include <memory>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "framework/lists/b_list.h"
#include "framework/media/os_window.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "map_fixture.h"
#include "platform/win.h"
#include "platform/win_headless.h"
#include "support/engine_globals.h"
#include "world/party/party_list.h"

// Hands every message to the keyboard input, as the game shell does.
class PartyKeyHandler final : public CMessageHandler {
 public:
  CTextInput* input = nullptr;
  int HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    *result = 0;
    if (message == win::WM_PAINT) AValidatePaint();
    return input ? input->HandleMessage(message, wParam) : 0;
  }
};

class PartyTest : public MapTest {
 protected:
  // A main window with a text display whose keyboard input answers the prompts.
  void SetUp() override {
    testsupport::ResetEngineGlobals();
    MapTest::SetUp();
    ASSERT_EQ(ACreateMainWindow(0, 0, 2000, 480), 1);
    td = std::make_unique<CTextDisplay>();
    td->SetWindow(gMainWindow, 0, 0);
    td->SetSize(200, 20);  // wide enough that no line the tests read wraps
    ASSERT_EQ(td->InitBuffer(100), 1);
    ASSERT_EQ(td->SetDefaultFont(1, nullptr), 1);
    td->SetAutoPause(0);
    input = std::make_unique<CTextInput>(td.get());
    handler.input = input.get();
    ASetMessageHandler(&handler);
    SetCurrentInput(input.get());
    SwitchTD(td.get());
  }
  void TearDown() override {
    // The list owns the members; the game frees it with them.
    MapTest::TearDown();
    ASetMessageHandler(nullptr);
    SetCurrentInput(nullptr);
    SwitchTD(nullptr);
    input.reset();
    td.reset();
  }
  static void Keys(const std::string& script) { ASSERT_TRUE(win::headless::LoadScript(script)); }
  static CPCObject* Member(const char* name, int16_t hp = 10, int16_t x = 2, int16_t y = 2) {
    auto* pc = new CPCObject;
    EXPECT_EQ(pc->Init(), 1);
    SetOwnedString(&pc->Creature->Def->Name, name);
    pc->Creature->Def->HP = hp;
    pc->Creature->Def->Tile = kCreatureTile;
    pc->Creature->Def->TCap = 5;  // land
    pc->Creature->CurHP = hp;
    pc->Creature->X = x;
    pc->Creature->Y = y;
    pc->FlagList = new CBList;
    return pc;
  }
  // A party of `slots` slots holding the named members at 1, 2, ... (an
  // empty name leaves the slot empty); the first is active.
  void Party(int slots, const std::vector<std::string>& names) {
    game->PartyMaxSize = static_cast<uint8_t>(slots);
    game->PartyList = new CVPList;
    ASSERT_EQ(game->PartyList->Init(slots), 1);
    for (size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty()) game->PartyList->Set(static_cast<int32_t>(i + 1), Member(names[i].c_str()));
    game->ActivePC = At(1);
    game->PartyX = 2;
    game->PartyY = 2;
  }
  CPCObject* At(int pos) const { return GetPartyMemberAt(game->PartyList, static_cast<uint8_t>(pos)); }
  CGCreature* C(int pos) const { return At(pos)->Creature; }
  // A map of w x h ground cells entered as map 1.
  void Enter(int w = 20, int h = 20, const std::string& extra = "") {
    Grid(1, w, h);
    MapData(1, "SAVE: 1\n" + extra);
    ASSERT_EQ(game->PrepNewGame(), 1);
    ASSERT_EQ(game->ChangeMap(1, 2, 2, 1), 1);
    game->DisplayOn = 0;  // the turns are followed by their lines
  }

  std::unique_ptr<CTextDisplay> td;
  std::unique_ptr<CTextInput> input;
  PartyKeyHandler handler;
};
