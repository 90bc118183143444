// A screenshot is saved whole or not at all: a disk that takes none or only part of the picture keeps no file of
// it, and says so in run.log.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "render/screenshot.h"
#include "render/surface.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kWarnedStatus = 2;

// Saves a picture in a child process in the folder, where no file may grow past `limit` bytes (a full disk, as
// the writes see it); the child's exit status, kWarnedStatus when it logged that the picture was not saved.
int saveWithin(const std::string& folder, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);  // a save that waits is ended here
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0 || chdir(folder.c_str()) != 0) _exit(1);
    OwnedSurface picture(SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 24, kRedMask, kGreenMask, kBlueMask, 0));
    if (!picture.get()) _exit(1);
    testing::LogCapture log;
    saveScreenshot(picture.get());
    _exit(log.text().find("not saved") != std::string::npos ? kWarnedStatus : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(ScreenshotSave, ADiskTooFullForThePictureKeepsNoFileOfIt) {
  struct Case {
    const char* what;
    rlim_t limit;
  };
  // The picture takes 54 + 48 x 192 bytes.
  for (const Case c : {Case{"no room at all", 0}, Case{"room for part of it", 4096}}) {
    testing::ScratchDirectory folder;
    EXPECT_EQ(saveWithin(folder.path(), c.limit), kWarnedStatus) << c.what;
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>()) << c.what;
  }
}

// Whatever a player left at the scratch name of the next picture is neither waited on nor written through, and
// stays as it was.
TEST(ScreenshotSave, WhatStandsAtItsScratchNameIsNotWrittenThroughAndKeepsNoPicture) {
  for (const testing::NonRegularFile& c : testing::kNonRegularFiles) {
    SCOPED_TRACE(c.name);
    testing::ScratchDirectory folder;
    const std::string scratch = folder.at("ScreenShot1.bmp.tmp");
    ASSERT_EQ(c.make(scratch.c_str()), 0);
    EXPECT_EQ(saveWithin(folder.path(), RLIM_INFINITY), kWarnedStatus);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"ScreenShot1.bmp.tmp"});
    struct stat info {};
    ASSERT_EQ(lstat(scratch.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
  }
}

TEST(ScreenshotSave, ARoomyDiskKeepsTheWholePicture) {
  testing::ScratchDirectory folder;
  EXPECT_EQ(saveWithin(folder.path(), RLIM_INFINITY), 0);
  EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"ScreenShot1.bmp"});
  OwnedSurface saved(SDL_LoadBMP(folder.at("ScreenShot1.bmp").c_str()));
  ASSERT_NE(saved.get(), nullptr) << SDL_GetError();
  EXPECT_EQ(saved->w, kWidth);
  EXPECT_EQ(saved->h, kHeight);
  EXPECT_EQ(saved->format->BitsPerPixel, 24);
}

}  // namespace
}  // namespace karvossa
