// The back end's start-up: DRELM_BACKEND picks the table once, and the
// window system keeps calling that one until the next start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win.h"

namespace {

class BackendChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = getenv("DRELM_BACKEND");
    hadChoice_ = before != nullptr;
    if (before) choice_ = before;
  }
  void TearDown() override {
    if (hadChoice_) {
      setenv("DRELM_BACKEND", choice_.c_str(), 1);
    } else {
      unsetenv("DRELM_BACKEND");
    }
    win::headless::ResetForTest();
  }

 private:
  bool hadChoice_ = false;
  std::string choice_;
};

TEST_F(BackendChoice, TheNameIsReadAtStartUpOnly) {
  setenv("DRELM_BACKEND", "HeadLess", 1);
  ASSERT_TRUE(win::InitBackend());
  EXPECT_EQ(win::GetBackend(), win::Backend::Headless);
  // The virtual clock answers, not the system's.
  const uint32_t start = win::GetTickCount();
  win::Sleep(250);
  EXPECT_EQ(win::GetTickCount() - start, 250u);

  setenv("DRELM_BACKEND", "sdl", 1);
  EXPECT_EQ(win::GetBackend(), win::Backend::Headless);

  // Any other name starts SDL; without a display the start fails, but the
  // choice stands.
  win::InitBackend();
  EXPECT_EQ(win::GetBackend(), win::Backend::Sdl);
}

}  // namespace
