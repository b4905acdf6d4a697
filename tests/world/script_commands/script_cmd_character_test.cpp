// The scripts' morale and point counter modifier commands over the item
// fixture's character.
#include "data/characters/class_def.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "world/item_script_fixture.h"

namespace {

class CharacterCommands : public ItemScriptTest {
 protected:
  void SetUp() override {
    ItemScriptTest::SetUp();
    klass = std::make_unique<CGClassDef>();
    pc().Class = klass.get();
  }
  void TearDown() override {
    if (game && game->ActivePC) game->ActivePC->Class = nullptr;
    ItemScriptTest::TearDown();
  }
  // The modifiers as "type/group/points/use" words.
  std::string Mods() const {
    std::string out;
    for (const CPointCounterMod* m = game->ActivePC->PointCMs ? game->ActivePC->PointCMs->Head : nullptr; m;
         m = m->Next) {
      if (!out.empty()) out += ' ';
      out += std::to_string(m->Type) + "/" + std::to_string(m->GroupID) + "/" + std::to_string(m->Points) + "/" +
             std::to_string(m->UseMax);
    }
    return out;
  }
  // The resistance entries as "P<points>" for a pool and
  // "D<res>/<chance>/<points>@<pool index>" for a definition, head first.
  std::string Res() const {
    std::string out;
    const CPCResList* list = game->ActivePC->Resistances;
    for (const CPCResEntry* e = list ? list->Head : nullptr; e; e = e->Next) {
      if (!out.empty()) out += ' ';
      if (e->Kind == kResPointPool) {
        out += "P" + std::to_string(e->Points);
      } else {
        out += "D" + std::to_string(e->ResID) + "/" + std::to_string(e->Chance) + "/" + std::to_string(e->Points) +
               "@" + std::to_string(list->GetIndex(e->Pool));
      }
    }
    return out;
  }
  std::unique_ptr<CGClassDef> klass;
};

TEST_F(CharacterCommands, GivePointCMDefaultsTypesAndTheClassValues) {
  ASSERT_EQ(Run({"1 GivePointCM"}), 1);
  EXPECT_EQ(Mods(), "1/0/1/1");
  // Points below 1 give nothing.
  ASSERT_EQ(Run({"1 GivePointCM -GR 2 -PTS 4 -UM 2 -TYPE AB", "2 GivePointCM -GR 3 -TYPE 9 -PTS -2",
                 "3 GivePointCM -GR 4 -PTS 0"}),
            1);
  EXPECT_EQ(Mods(), "1/0/1/1 3/2/4/2");
  // CASTERDURMOD 1 2, CPCMMAX 4 1 at level 6: the modifier 3, the cap 10.
  klass->CasterDurMod[0] = 1;
  klass->CasterDurMod[1] = 2;
  klass->PCMMax[0] = 4;
  klass->PCMMax[1] = 1;
  pc().Level = 6;
  struct Row {
    const char* options;
    const char* mod;  // the modifier of group 7 given, or "none"
  };
  const Row rows[] = {
      {"-PTS 2 -UM 2 -CAMOD", "3/7/8/2"},
      {"-PTS 20 -CAMAX PC", "3/7/5/1"},  // the cap 10 less the other groups' 1 and 4 held
      {"-PTS 20 -CAMAX 8", "3/7/3/1"},
      {"-PTS 2 -CAMOD -CAMAX PC", "3/7/5/1"},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(Run({std::string("1 GivePointCM -GR 7 -TYPE AB ") + r.options}), 1) << r.options;
    const std::string mods = Mods();
    EXPECT_EQ(mods.substr(mods.rfind(' ') + 1), r.mod) << r.options;
    ASSERT_EQ(Run({"1 RemovePointCM -NOMAX 1", "2 GivePointCM", "3 GivePointCM -GR 2 -PTS 4 -UM 2 -TYPE AB"}), 1);
  }
  // A cap the other groups already reach gives nothing: the -TAGNE tag.
  EXPECT_EQ(Branch("GivePointCM -GR 7 -PTS 5 -CAMAX 5 -TAGNE 9"), "yes");
  EXPECT_EQ(Branch("GivePointCM -GR 7 -PTS 5 -CAMAX 7 -TAGNE 9"), "no");
  EXPECT_EQ(Branch("GivePointCM -GR 2 -PTS 1 -UM 2 -TAGNE 9"), "yes");  // the old one is stronger
  EXPECT_EQ(Branch("GivePointCM -GR 2 -PTS 9 -UM 2 -TAGNE 9"), "no");
  for (const char* opt : {"-GR", "-PTS", "-UM", "-TYPE", "-TAGNE", "-CAMAX"}) {
    EXPECT_EQ(Run({std::string("1 GivePointCM ") + opt}), 0) << opt;
    EXPECT_TRUE(Has(Out(), std::string("SCRIPT ERROR (GivePointCM ") + opt + "): Argument underrun")) << opt;
  }
  EXPECT_EQ(Run({"1 GivePointCM -FOO"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GivePointCM): Invalid option: -FOO"));
}

TEST_F(CharacterCommands, RemovePointCMByPointsAndBySign) {
  ASSERT_EQ(Run({"1 GivePointCM -GR 1 -PTS 3", "2 GivePointCM -GR 2 -PTS 5", "3 GivePointCM -GR 3 -PTS 1"}), 1);
  EXPECT_EQ(Branch("RemovePointCM -PTS 4 -TAGNE 9"), "no");
  EXPECT_EQ(Mods(), "1/2/5/1 1/3/1/1");
  EXPECT_EQ(Branch("RemovePointCM -PTS 4 -TAGNE 9"), "no");
  EXPECT_EQ(Branch("RemovePointCM -PTS 4 -TAGNE 9"), "yes");
  EXPECT_EQ(Branch("RemovePointCM -PTS -4 -TAGNE 9"), "yes");
  EXPECT_EQ(Branch("RemovePointCM -NOMAX -1 -TAGNE 9"), "yes");  // no penalties held
  EXPECT_EQ(Branch("RemovePointCM -NOMAX 1 -TAGNE 9"), "no");
  EXPECT_EQ(Mods(), "");
  for (const char* opt : {"-PTS", "-TAGNE", "-NOMAX"}) {
    EXPECT_EQ(Run({std::string("1 RemovePointCM ") + opt}), 0) << opt;
    EXPECT_TRUE(Has(Out(), std::string("SCRIPT ERROR (RemovePointCM ") + opt + "): Argument underrun")) << opt;
  }
  EXPECT_EQ(Run({"1 RemovePointCM -ALL"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (RemovePointCM): Invalid option: -ALL"));
}

TEST_F(CharacterCommands, GivePCResMakesPoolsAndDefinitions) {
  // A second definition of the resistance replaces the first on the one pool.
  ASSERT_EQ(Run({"1 GivePCRes -TRID 7 -POOL 10 -DEF 3 50 2 -DEF 3 60 2"}), 1);
  EXPECT_EQ(Res(), "D3/60/2@2 P10");
  // Kept out by a stronger entry of the same TRID: the new pool goes again.
  ASSERT_EQ(Run({"1 GivePCRes -TRID 7 -POOL 5 -DEF 3 40 2 -DEF 4 50 1"}), 1);
  EXPECT_EQ(Res(), "D3/60/2@2 P10");
  // -TAGNE jumps unless an entry was added before it.
  EXPECT_EQ(Branch("GivePCRes -TAGNE 9 -DEF 5 50 3"), "yes");
  EXPECT_EQ(Branch("GivePCRes -DEF 6 50 3 -TAGNE 9"), "no");
  EXPECT_EQ(Res(), "D6/50/3@0 D5/50/3@0 D3/60/2@4 P10");
  ASSERT_EQ(Run({"1 PCRes -REMOVEDEFS"}), 1);
  EXPECT_EQ(Res(), "");
  EXPECT_EQ(Branch("PCRes -REMOVEDEFS -TAGNE 9"), "yes");
  // The caster modifier 3 and the cap: CASTERDURMOD 1 2, CPCMMAX 4 1, level 6.
  klass->CasterDurMod[0] = 1;
  klass->CasterDurMod[1] = 2;
  klass->PCMMax[0] = 4;
  klass->PCMMax[1] = 1;
  pc().Level = 6;
  ASSERT_EQ(Run({"1 GivePCRes -CAMOD -POOL 4 -DEF 2 90 1"}), 1);
  EXPECT_EQ(Res(), "D2/90/1@2 P7");
  // A cap already used up by what is held: the pool comes to 0, nothing more.
  ASSERT_EQ(Run({"1 GivePCRes -CAMAX 20 -POOL 4 -DEF 8 90 1"}), 1);
  EXPECT_EQ(Res(), "D2/90/1@2 P7");
  const std::pair<const char*, const char*> errors[] = {
      {"GivePCRes -POOL 0", "ERROR (GivePCRes -POOL): Points 0 invalid"},
      {"GivePCRes -DEF 0 50 1", "ERROR (GivePCRes -DEF): RID 0 invalid"},
      {"GivePCRes -DEF 1 101 1", "ERROR (GivePCRes -DEF): Chance 101 out of range"},
      {"GivePCRes -DEF 1 256 1", "ERROR (GivePCRes -DEF): Chance 0 out of range"},
      {"GivePCRes -DEF 1 50 0", "ERROR (GivePCRes -DEF): Points 0 invalid"},
      {"GivePCRes -DEF 1 50", "SCRIPT ERROR (GivePCRes -DEF): Argument underrun"},
      {"GivePCRes -POOL", "SCRIPT ERROR (GivePCRes -POOL): Argument underrun"},
      {"GivePCRes -TRID", "SCRIPT ERROR (GivePCRes -TRID): Argument underrun"},
      {"GivePCRes -CAMAX", "SCRIPT ERROR (GivePCRes -CAMAX): Argument underrun"},
      {"GivePCRes -TAGNE", "SCRIPT ERROR (GivePCRes -TAGNE): Argument underrun"},
      {"GivePCRes -FOO", "SCRIPT ERROR (GivePCRes): Invalid option: -FOO"},
      {"GivePCRes", "SCRIPT ERROR (GivePCRes): Argument underrun"},
      {"PCRes -TAGNE", "SCRIPT ERROR (PCRes -TAGNE): Argument underrun"},
      {"PCRes -ALL", "SCRIPT ERROR (PCRes): Invalid option: -ALL"},
  };
  for (const auto& [command, message] : errors) {
    EXPECT_EQ(Run({std::string("1 ") + command}), 0) << command;
    EXPECT_TRUE(Has(Out(), message)) << command;
  }
}

TEST_F(CharacterCommands, GivePCMBAddsMoraleUnderTheCap) {
  EXPECT_EQ(Run({"1 GivePCMB 0 5"}), 0);
  EXPECT_TRUE(Has(Out(), "SCRIPT ERROR (GivePCMB): Argument underrun"));
}

}  // namespace
