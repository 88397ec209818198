#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Switches the whole process to a locale whose decimal point is a comma, as the window does at
// start under such a user setting, and back to "C" afterwards. When none is installed it
// builds de_DE.UTF-8 for the test alone from the system's locale sources.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8",
                             "fr_FR.UTF-8", "fr_FR.utf8", "German_Germany.1252"})
      if (Switch(name)) return;
#ifndef _WIN32
    // CTest runs tests in parallel: one directory per process.
    dir_ = std::filesystem::path(testing::TempDir()) / ("comma-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) == 0) {
      setenv("LOCPATH", dir_.c_str(), 1);
      if (Switch("de_DE.UTF-8")) return;
    }
#endif
    GTEST_SKIP() << "no locale with a decimal comma is installed (locale -a) and localedef "
                    "could not build de_DE.UTF-8";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
#ifndef _WIN32
    unsetenv("LOCPATH");
#endif
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;

  static bool Switch(const char* name) {
    return std::setlocale(LC_ALL, name) != nullptr &&
           std::string(std::localeconv()->decimal_point) == ",";
  }
};
