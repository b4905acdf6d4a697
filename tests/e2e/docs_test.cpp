// The guides' generated parts are the engine's tables as they stand: a guide
// whose list differs from its table fails here until build/make_docs has
// written it again.
#include <gtest/gtest.h>

#include <string>

#include "doc_tables.h"
#include "support/host_runner.h"

namespace {

TEST(Guides, TheGeneratedPartsMatchTheEngineTables) {
  for (const std::string& path : doctables::GuidePaths()) {
    SCOPED_TRACE(path);
    const std::string guide = testsupport::ReadFile(std::string(DRELM_SOURCE_DIR) + "/" + path);
    ASSERT_FALSE(guide.empty());
    std::string made, error;
    ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, guide, &made, &error)) << error;
    EXPECT_NE(made.find("<!-- begin generated: "), std::string::npos);
    EXPECT_TRUE(made == guide) << path << " is out of date: run build/make_docs from the repository root";
  }
}

TEST(Guides, AStaleOrBrokenPartIsFound) {
  std::string made, error;
  const std::string stale = "Keys:\n<!-- begin generated: keymap-commands -->\n`LEFT`\n<!-- end generated -->\nEnd.\n";
  ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, stale, &made, &error)) << error;
  EXPECT_NE(made, stale);
  EXPECT_EQ(made.rfind("Keys:\n<!-- begin generated: keymap-commands -->\n`LEFT`, `RIGHT`, ", 0), 0u) << made;
  EXPECT_EQ(made.substr(made.size() - 28), "<!-- end generated -->\nEnd.\n");
  // Made again, it stays as it is.
  std::string again;
  ASSERT_TRUE(doctables::Regenerate(DRELM_SOURCE_DIR, made, &again, &error));
  EXPECT_EQ(again, made);

  EXPECT_FALSE(doctables::Regenerate(DRELM_SOURCE_DIR, "<!-- begin generated: nothing -->\n<!-- end generated -->\n",
                                     &made, &error));
  EXPECT_EQ(error, "unknown part nothing");
  EXPECT_FALSE(doctables::Regenerate(DRELM_SOURCE_DIR, "<!-- begin generated: view-keys -->\nno end\n", &made, &error));
  EXPECT_EQ(error, "part view-keys has no end marker");
}

}  // namespace
