// The script command record's argument slots and the set-once text.
#include "script/script_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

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

// A form that counts its frees, to show who owns it.
class CountedForm : public CScriptLineForm {
 public:
  explicit CountedForm(int* freed) : freed_(freed) {}
  ~CountedForm() override { ++*freed_; }

 private:
  int* freed_;
};

const char kMaker = 0, kOtherMaker = 0;

// Keeps a new form made by kMaker on the line; the form kept.
CScriptLineForm* Keep(CScriptCommand& line, int* freed) {
  return line.KeepForm(&kMaker, std::make_unique<CountedForm>(freed));
}

TEST(ScriptCommand, AKeptFormHoldsUntilAnArgumentChanges) {
  int freed = 0;
  CScriptCommand line;
  ASSERT_EQ(line.Init(2), 1);
  line.CopyArg(0, "-SETN");
  line.CopyArg(1, "5");
  EXPECT_EQ(line.Form(&kMaker), nullptr);  // none kept yet
  CScriptLineForm* form = Keep(line, &freed);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(line.Form(&kMaker), form);
  EXPECT_EQ(line.Form(&kMaker), form);  // reading the line changes nothing
  EXPECT_EQ(line.GetArg(1), std::string("5"));
  EXPECT_EQ(line.Form(&kOtherMaker), nullptr);  // another handler's tag

  // Every way of changing an argument leaves the form behind.
  struct Change {
    const char* what;
    void (*change)(CScriptCommand&);
    bool byHand = false;  // the record's fields written, not its calls
  };
  const Change kChanges[] = {
      {"CopyArg", [](CScriptCommand& l) { l.CopyArg(1, "6"); }},
      {"CopyArg of the same text", [](CScriptCommand& l) { l.CopyArg(1, l.GetArg(1)); }},
      {"CopyArg with a length", [](CScriptCommand& l) { l.CopyArg(1, "7", 1); }},
      {"CopyArg of none", [](CScriptCommand& l) { l.CopyArg(0, nullptr); }},
      {"SetArg", [](CScriptCommand& l) { l.SetArg(1, AllocString("8")); }},
      {"TakeArg", [](CScriptCommand& l) { delete[] l.TakeArg(1); }},
      {"ArgsChanged", [](CScriptCommand& l) { l.ArgsChanged(); }},
      {"a count set by hand", [](CScriptCommand& l) { l.ArgCount = 1; }, true},
      {"an array set by hand",
       [](CScriptCommand& l) {
         static char* lent[2] = {nullptr, nullptr};
         l.Args = lent;
       },
       true},
  };
  for (const Change& c : kChanges) {
    CScriptCommand changed;
    ASSERT_EQ(changed.Init(2), 1);
    changed.CopyArg(0, "-SETN");
    changed.CopyArg(1, "5");
    char** own = changed.Args;
    const int16_t count = changed.ArgCount;
    ASSERT_NE(Keep(changed, &freed), nullptr);
    c.change(changed);
    EXPECT_EQ(changed.Form(&kMaker), nullptr) << c.what;
    changed.Args = own;  // given back for the record to free
    changed.ArgCount = count;
    // A call's change stays seen; fields given back are the line it was.
    EXPECT_EQ(changed.Form(&kMaker) != nullptr, c.byHand) << c.what;
  }

  // A refused change changes nothing, and the form holds.
  EXPECT_EQ(line.CopyArg(2, "x"), 0);
  EXPECT_EQ(line.SetArg(-1, nullptr), 0);
  EXPECT_EQ(line.TakeArg(5), nullptr);
  EXPECT_EQ(line.Form(&kMaker), form);

  // The record owns its form: a new one frees the old, and so do Clear and
  // the record's end.
  freed = 0;
  ASSERT_NE(Keep(line, &freed), nullptr);
  EXPECT_EQ(freed, 1);
  line.Clear();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(line.Form(&kMaker), nullptr);
  {
    CScriptCommand scoped;
    ASSERT_EQ(scoped.Init(1), 1);
    ASSERT_NE(Keep(scoped, &freed), nullptr);
  }
  EXPECT_EQ(freed, 3);
  // None to keep, and a record with no arguments keeps one all the same.
  EXPECT_EQ(line.KeepForm(&kMaker, nullptr), nullptr);
  ASSERT_NE(Keep(line, &freed), nullptr);
  EXPECT_NE(line.Form(&kMaker), nullptr);
}

TEST(ScriptCommand, CopyArgWritesAShorterTextIntoTheSlotItHas) {
  CScriptCommand line;
  ASSERT_EQ(line.Init(1), 1);
  ASSERT_EQ(line.CopyArg(0, "12345"), 1);
  const char* block = line.GetArg(0);  // six bytes
  struct Case {
    const char* text;
    bool sameBlock;
  };
  // "12345" leaves a block of six bytes: any text of five or fewer fits.
  // The block is known by the text in it: once "7", it has room for one.
  const Case kCases[] = {{"99999", true}, {"543", true}, {"7", true}, {"", true}, {"1", false}};
  for (const Case& c : kCases) {
    ASSERT_EQ(line.CopyArg(0, c.text), 1) << c.text;
    EXPECT_STREQ(line.GetArg(0), c.text);
    EXPECT_EQ(line.GetArg(0) == block, c.sameBlock) << c.text;
  }
  // The slot's own text, and a part of it, copied onto it.
  ASSERT_EQ(line.CopyArg(0, "12345"), 1);
  ASSERT_EQ(line.CopyArg(0, line.GetArg(0)), 1);
  EXPECT_STREQ(line.GetArg(0), "12345");
  ASSERT_EQ(line.CopyArg(0, line.GetArg(0) + 2), 1);
  EXPECT_STREQ(line.GetArg(0), "345");
  // Now three long: a text of four needs a new block; the length form reads
  // only the length given.
  block = line.GetArg(0);
  ASSERT_EQ(line.CopyArg(0, "4444"), 1);
  EXPECT_NE(line.GetArg(0), block);
  EXPECT_STREQ(line.GetArg(0), "4444");
  ASSERT_EQ(line.CopyArg(0, "12-tail", 2), 1);
  EXPECT_STREQ(line.GetArg(0), "12");
  ASSERT_EQ(line.CopyArg(0, nullptr), 1);
  EXPECT_EQ(line.GetArg(0), nullptr);
  ASSERT_EQ(line.CopyArg(0, "new", 3), 1);
  EXPECT_STREQ(line.GetArg(0), "new");
}

}  // namespace
