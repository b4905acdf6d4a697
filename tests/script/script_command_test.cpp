// The script command record's argument slots and the set-once text.
#include "script/script_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/text/messages.h"
#include "framework/text/strings.h"

namespace {

TEST(ScriptCommand, SlotsAreRefusedOutsideTheCountAndEmptyIsNotAnEmptyText) {
  CScriptCommand none;
  EXPECT_EQ(none.Init(0), 1);
  EXPECT_EQ(none.Args, nullptr);
  EXPECT_EQ(none.GetArg(0), nullptr);
  EXPECT_EQ(none.SetArg(0, nullptr), 0);
  EXPECT_EQ(none.CopyArg(0, "x"), 0);
  EXPECT_EQ(none.TakeArg(0), nullptr);

  CScriptCommand line;
  EXPECT_EQ(line.Init(-1), 0);
  ASSERT_EQ(line.Init(3), 1);
  line.Code = 6;
  EXPECT_EQ(line.GetArgCount(), 3);
  EXPECT_EQ(line.GetArg(1), nullptr);  // a new slot is empty
  EXPECT_EQ(line.CopyArg(1, ""), 1);
  ASSERT_NE(line.GetArg(1), nullptr);  // an empty text is a text
  EXPECT_STREQ(line.GetArg(1), "");
  EXPECT_EQ(line.SetArg(0, AllocString("one")), 1);
  EXPECT_EQ(line.SetArg(0, AllocString("two")), 1);  // the first text is freed
  EXPECT_STREQ(line.GetArg(0), "two");
  EXPECT_EQ(line.CopyArg(0, nullptr), 1);
  EXPECT_EQ(line.GetArg(0), nullptr);
  for (int bad : {-1, 3}) {
    EXPECT_EQ(line.GetArg(bad), nullptr);
    EXPECT_EQ(line.CopyArg(bad, "x"), 0);
    EXPECT_EQ(line.TakeArg(bad), nullptr);
  }
  char* kept = AllocString("kept");
  EXPECT_EQ(line.SetArg(2, kept), 1);
  EXPECT_EQ(line.TakeArg(2), kept);
  EXPECT_EQ(line.GetArg(2), nullptr);
  line.Clear();
  EXPECT_EQ(line.ArgCount, 0);
  EXPECT_EQ(line.Code, 0);
  EXPECT_EQ(line.Args, nullptr);
  // The record is gone or cleared; the taken text is still the caller's.
  EXPECT_STREQ(kept, "kept");
  delete[] kept;
}

TEST(ScriptCommand, AStringObjectIsSetOnce) {
  ClearPrintedLines();
  CStringObject value;
  EXPECT_EQ(value.Value, nullptr);
  const char* first = value.Alloc("first");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "first");
  EXPECT_EQ(value.Alloc("second"), nullptr);
  EXPECT_STREQ(value.Value, "first");
  EXPECT_EQ(PrintedLines(), std::vector<std::string>{"ERROR (CStringObject::Alloc): Value already set"});
  ClearPrintedLines();
}

}  // namespace

namespace {

TEST(ScriptCommand, OptionHintsFollowTheCountOfArguments) {
  CScriptCommand line;
  EXPECT_EQ(line.OptionHints(), nullptr);  // no arguments
  ASSERT_EQ(line.Init(3), 1);
  uint8_t* hints = line.OptionHints();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints[0] + hints[1] + hints[2], 0);
  hints[1] = 7;
  EXPECT_EQ(line.OptionHints(), hints);
  EXPECT_EQ(line.OptionHints()[1], 7);
  line.Clear();
  ASSERT_EQ(line.Init(5), 1);
  hints = line.OptionHints();
  ASSERT_NE(hints, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(hints[i], 0) << i;
  // A count set by hand (a caller lending its slots) gets hints of its size.
  char* slots[2] = {nullptr, nullptr};
  CScriptCommand lent;
  lent.ArgCount = 1;
  lent.Args = slots;
  ASSERT_NE(lent.OptionHints(), nullptr);
  lent.ArgCount = 2;
  uint8_t* grown = lent.OptionHints();
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[1], 0);
  lent.Args = nullptr;
  lent.ArgCount = 0;
}

}  // namespace
