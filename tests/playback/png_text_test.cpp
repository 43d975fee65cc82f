// Notes written into PNG files: stored as text chunks before the end chunk, read back, and refused (leaving the
// file as it was) when the file is no PNG or a note cannot be stored.
#include "playback/png_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace tarvix {
namespace {

// A whole 1 by 1 picture: signature, IHDR, IDAT and IEND with their checksums.
const unsigned char kOnePixel[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0d, 0x0a, 0x2d, 0xb4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PngTextTest : public ::testing::Test {
 protected:
  PngTextTest() {
    std::ofstream(picture_, std::ios::binary).write(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel);
  }
  test::TempDir dir_;
  std::filesystem::path picture_ = dir_.path() / "shot.PNG";
};

TEST_F(PngTextTest, NotesAreStoredBeforeTheEndAndReadBackInOrder) {
  const PngTexts notes = {{"Recording", "Event_15_05_21_13_09_12.ts"},
                          {"Creation Time", "2015-05-21 13:09:15"},
                          {"Latitude", "37.343898"},
                          {"Note", "25 °C, café"},  // Latin-1 beyond ASCII
                          {"Source", "사고_15_05_21_13_09_12.ts"}};  // and beyond Latin-1
  ASSERT_TRUE(AddPngTexts(picture_.string(), notes));
  EXPECT_EQ(ReadPngTexts(picture_.string()), notes);
  ASSERT_TRUE(AddPngTexts(picture_.string(), {{"Speed", "36 km/h"}}));
  EXPECT_EQ(ReadPngTexts(picture_.string()).back(), (std::pair<std::string, std::string>("Speed", "36 km/h")));

  // The picture's own chunks are untouched and the file still ends with IEND.
  const std::string bytes = Bytes(picture_);
  EXPECT_EQ(bytes.substr(0, 55), std::string(reinterpret_cast<const char*>(kOnePixel), 55));
  EXPECT_EQ(bytes.substr(bytes.size() - 12), std::string(reinterpret_cast<const char*>(kOnePixel) + 55, 12));
  EXPECT_NE(bytes.find("iTXtRecording"), std::string::npos);
}

// Bytes that are not UTF-8 would make a chunk that readers reject: they are stored escaped.
TEST_F(PngTextTest, ANameThatIsNotUtf8IsStoredEscaped) {
  ASSERT_TRUE(AddPngTexts(picture_.string(), {{"Source", "Event_\xbb\xe7\xb0\xed.ts"}}));
  EXPECT_EQ(ReadPngTexts(picture_.string()),
            (PngTexts{{"Source", "Event_\\xBB\\xE7\\xB0\\xED.ts"}}));
}

TEST_F(PngTextTest, WhatCannotBeStoredLeavesTheFileAsItWas) {
  const std::string before = Bytes(picture_);
  const PngTexts refused[] = {
      {{"", "empty key"}},
      {{std::string(80, 'k'), "key too long"}},
      {{" Leading", "space"}},
      {{"Two  spaces", "in the key"}},
      {{"녹화", "a key outside Latin-1"}},
      {{"Ok", "fine"}, {"Nul", std::string("a\0b", 3)}},
  };
  for (const PngTexts& texts : refused) {
    EXPECT_FALSE(AddPngTexts(picture_.string(), texts)) << texts.back().first;
    EXPECT_EQ(Bytes(picture_), before);
  }

  const std::filesystem::path text_file = dir_.path() / "notes.PNG";
  std::ofstream(text_file) << "not a picture";
  EXPECT_FALSE(AddPngTexts(text_file.string(), {{"Key", "value"}}));
  EXPECT_EQ(Bytes(text_file), "not a picture");
  EXPECT_TRUE(ReadPngTexts(text_file.string()).empty());

  // A picture cut short has no end chunk to put the notes before.
  std::ofstream(picture_, std::ios::binary).write(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel - 6);
  EXPECT_FALSE(AddPngTexts(picture_.string(), {{"Key", "value"}}));
  EXPECT_FALSE(AddPngTexts((dir_.path() / "missing.PNG").string(), {{"Key", "value"}}));
}

}  // namespace
}  // namespace tarvix
