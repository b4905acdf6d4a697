// The status bar on its text grid: labels, four digits and K, the inverse
// marks below a limit, the hull in a vehicle, the optional fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "world/game.h"

namespace {

// Draws the status bar into a text buffer and reads back its text and its inverse marks. A row has
// ten columns: a label of five characters, then the value in columns 5 to 9. DrawStatusBar lays
// out the rows from the active character, and UpdateSBField then changes a single field by its
// number. The wanted digits rest on the character and item stacks that SetUp makes.
class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::headless::ResetForTest();
    gMainWindow = nullptr;
    ASSERT_EQ(ACreateMainWindow(0, 0, 640, 480), 1);
    td.SetWindow(gMainWindow, 0, 0);
    td.SetSize(10, 6);
    ASSERT_EQ(td.InitBuffer(6), 1);
    ASSERT_EQ(td.SetDefaultFont(1, nullptr), 1);
    td.Clear();
    ASSERT_EQ(td.CreateAttributes(), 1);
    game.SBTextDisplay = &td;
    ASSERT_EQ(pc.Init(), 1);
    pc.Creature->CurHP = 12;
    pc.Creature->Def->HP = 20;
    pc.XP = 7;
    // Item definitions of gold, food and torches, and a stack of each.
    defs.Init(11);
    // Each type number doubles as definition ID and list position, which is why the lists are made
    // with 11 slots for three entries.
    const uint16_t types[] = {1, 2, 11};
    for (uint16_t type : types) {
      auto* def = new CGItemDef;
      def->DefID = type;
      def->Type = type;
      defs.Set(type, def);
      auto* item = new CGItem;
      item->Init(type, def);
      items.push_back(item);
    }
    pc.Inventory->Items = new CVPList;
    pc.Inventory->Items->Init(11);
    for (CGItem* item : items) pc.Inventory->Items->Set(item->ObjID, item);
    game.ActivePC = &pc;
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so pc goes before game; without this the game would
    // still point at a dead character.
    game.ActivePC = nullptr;
    game.SBTextDisplay = nullptr;
    FreeItemDefListContents();
  }
  void FreeItemDefListContents() {
    for (int i = 1; i <= defs.GetSize(); ++i) delete static_cast<CGItemDef*>(defs.Get(i));
    defs.Init(0);
  }
  void Set(uint16_t type, int32_t quantity) { pc.Inventory->GetByID(type)->Quantity = quantity; }
  std::vector<std::string> Rows() const {
    // The resize gives all six rows an entry, so a test can read a row that was never written.
    std::vector<std::string> rows = td.GetRingText();
    rows.resize(6);
    return rows;
  }
  // The marks lie row after row: row 1, column 5 is entry 1 * 10 + 5 = 15.
  uint8_t Mark(int row, int column) const { return td.attributes[static_cast<size_t>(row) * td.columns + column]; }

  CTextDisplay td;
  CGame game;
  CPCObject pc;
  CVPList defs;
  std::vector<CGItem*> items;
};

TEST_F(StatusBarTest, DrawsFourRowsWithTheInverseMarksBelowALimit) {
  Set(2, 99);
  // From 100000 up the value is cut to thousands: 123456 / 1000 = 123, shown as 0123K.
  Set(1, 123456);
  game.DrawStatusBar();
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows[0], "H.P.=0012");
  EXPECT_EQ(rows[1], "FOOD=0099");
  EXPECT_EQ(rows[2], "EXP.=0007");
  EXPECT_EQ(rows[3], "GOLD=0123K");
  EXPECT_EQ(rows[4], "");
  // Columns 5 and 9 are the two ends of the value, so they stand for the whole field.
  EXPECT_EQ(Mark(0, 5), 1);
  EXPECT_EQ(Mark(0, 9), 1);
  EXPECT_EQ(Mark(1, 5), 1);
  EXPECT_EQ(Mark(1, 9), 1);
  // Full hit points and 100 food are not below their limits: the marks clear.
  pc.Creature->CurHP = 20;
  Set(2, 100);
  game.DrawStatusBar();
  EXPECT_EQ(Rows()[0], "H.P.=0020");
  EXPECT_EQ(Mark(0, 5), 0);
  EXPECT_EQ(Mark(0, 9), 0);
  EXPECT_EQ(Mark(1, 5), 0);
}

TEST_F(StatusBarTest, NumbersKeepFourDigitsAndTurnToThousandsAt100000) {
  const struct {
    int32_t value;
    const char* shown;
  } cases[] = {
      {7, "EXP.=0007"}, {12345, "EXP.=12345"}, {99999, "EXP.=99999"}, {100000, "EXP.=0100K"}, {2500000, "EXP.=2500K"}};
  game.DrawStatusBar();
  for (const auto& c : cases) {
    game.UpdateSBField(3, c.value);
    EXPECT_EQ(Rows()[2], c.shown) << c.value;
  }
  game.SetSBRowValue(0, 0);
  EXPECT_EQ(Rows()[0], "H.P.=0000");
  EXPECT_EQ(Mark(0, 5), 1);
}

TEST_F(StatusBarTest, AVehicleWithAHullTakesRowZero) {
  auto* vdef = new CGVehicleDef;
  vdef->HP = 40;
  pc.Vehicle = new CGVehicle;
  pc.Vehicle->Def = vdef;
  pc.Vehicle->CurHP = 40;
  game.DrawStatusBar();
  EXPECT_EQ(Rows()[0], "H.P.=0040");
  game.UpdateSBField(1, 3);  // the character's hit points stay off the bar
  EXPECT_EQ(Rows()[0], "H.P.=0040");
  EXPECT_EQ(Mark(0, 5), 0);
  game.UpdateSBField(5, 8);
  EXPECT_EQ(Rows()[0], "H.P.=0008");
  EXPECT_EQ(Mark(0, 5), 1);
  delete pc.Vehicle;
  pc.Vehicle = nullptr;
  delete vdef;
  game.UpdateSBField(5, 30);  // no vehicle: nothing
  // With the craft gone the character's hit points have row 0 again, without a full redraw.
  game.UpdateSBField(1, 3);
  EXPECT_EQ(Rows()[0], "H.P.=0003");
}

TEST_F(StatusBarTest, OptionalFields) {
  // SBField4 and SBField5 choose by number the field for rows 4 and 5: 6 is torches, 7 wind and 8
  // spell points.
  game.SBField4 = 6;
  game.SBField5 = 7;
  Set(11, 4);
  game.WindSetting = 0;
  game.DrawStatusBar();
  EXPECT_EQ(Rows()[4], "TRCH=0004");
  EXPECT_EQ(Rows()[5], "");  // wind off: nothing
  const char* words[] = {"WIND=NONE", "WIND=NORTH", "WIND=EAST", "WIND=SOUTH", "WIND=WEST", "WIND=CALM"};
  game.WindSetting = 1;
  for (uint8_t wind = 0; wind <= 5; ++wind) {
    game.Wind = wind;
    game.DrawStatusBar();
    EXPECT_EQ(Rows()[5], words[wind]);
  }
  // Gold and torches follow their items; food is row 1.
  CGItem* torches = pc.Inventory->GetByID(11);
  torches->Quantity = 9;
  game.UpdateSBItemField(torches);
  EXPECT_EQ(Rows()[4], "TRCH=0009");
  EXPECT_EQ(game.ClearSBField(6), 1);
  EXPECT_EQ(Rows()[4], "");
  // Experience has a fixed row and cannot be cleared, so the call answers 0.
  EXPECT_EQ(game.ClearSBField(3), 0);
}

TEST_F(StatusBarTest, SpellPointsAreIgnoredUntilDrawn) {
  game.SBField5 = 8;
  game.UpdateSBField(8, 3);
  EXPECT_EQ(Rows()[5], "");
  pc.SPMax = 0;
  game.DrawStatusBar();
  EXPECT_EQ(Rows()[5], "");  // no spell points: no field
  // Bit 0 of SBFlags tells whether the spell point field is on the bar. Updates take effect only
  // once it has been drawn, and clearing the field stops them again.
  EXPECT_EQ(game.SBFlags & 1, 0);
  pc.SPMax = 10;
  pc.SP = 10;
  game.DrawStatusBar();
  EXPECT_EQ(Rows()[5], "S.P.=0010");
  EXPECT_EQ(game.SBFlags & 1, 1);
  game.UpdateSBField(8, 4);
  EXPECT_EQ(Rows()[5], "S.P.=0004");
  EXPECT_EQ(Mark(5, 5), 1);
  game.ClearSBField(8);
  EXPECT_EQ(Rows()[5], "");
  EXPECT_EQ(Mark(5, 5), 0);
  EXPECT_EQ(Mark(5, 9), 0);
  game.UpdateSBField(8, 6);
  EXPECT_EQ(Rows()[5], "");
}

TEST_F(StatusBarTest, NoCharacterDrawsNothing) {
  game.ActivePC = nullptr;
  // Having no character is not a failure: the call answers 1 and leaves the grid empty.
  EXPECT_EQ(game.DrawStatusBar(), 1);
  EXPECT_EQ(Rows()[0], "");
  game.UpdateSBField(1, 5);
  EXPECT_EQ(Rows()[0], "");
}

}  // namespace
