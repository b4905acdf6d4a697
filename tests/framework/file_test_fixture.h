// A fresh temporary directory made current for a file test, with helpers to write and read its files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/files/file_utils.h"
#include "framework/text/messages.h"
#include "support/temp_dir.h"

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    root_ = temp_.Path();
    fs::current_path(root_);
    ClearPrintedLines();
  }
  // The directory itself goes with temp_, after the way out of it.
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Paths here are host paths relative to the temporary directory.
  static void Write(const std::string& path, const std::string& content) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
  }
  static void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }
  static std::string CRLF(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  // Writes the content into a file and opens it as the data readers do.
  FILE* OpenText(const std::string& content, const std::string& name = "fixture.dat") {
    Write(name, content);
    return CheckedFOpen(name.c_str(), "r");
  }

  std::filesystem::path root_;

 private:
  std::filesystem::path previous_;
  testsupport::TempDir temp_{"files"};
};
