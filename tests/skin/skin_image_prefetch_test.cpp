// Skin images decoded ahead: what the reader gets is the file's picture, an image taken twice is two independent
// images, and once the prefetch has ended nothing of it is kept.
#include "skin/skin_image_prefetch.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <thread>

#include "skin/skin_files.h"
#include "skin_test_support.h"

namespace tarvix::test {
namespace {

TEST_F(SkinEngineTest, PrefetchedImagesAreTheFilesPicturesAndNoneIsKeptAfterTheEnd) {
  ASSERT_TRUE(LoadSkin("skin_main.xml", R"(<s><Frame name="F"><body skin="img/alpha.png"/><top skin="plain.png"/>
    </Frame></s>)"));
  wxImage halves(2, 1);
  halves.InitAlpha();
  halves.SetAlpha(0, 0, 127);
  halves.SetAlpha(1, 0, 128);
  std::filesystem::create_directories(dir_.path() / "img");
  ASSERT_TRUE(halves.SaveFile(PathOf("img/alpha.png"), wxBITMAP_TYPE_PNG));
  dir_.Write("plain.png", PngBytes(2, 2, *wxWHITE));

  StartSkinImagePrefetch(dir_.path().string());
  wxImage taken;
  for (int i = 0; i < 3000 && !TakePrefetchedSkinImage(PathOf("img/alpha.png").utf8_string(), &taken); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(taken.IsOk()) << "the named image was never decoded ahead";
  EXPECT_TRUE(taken.HasAlpha());
  // Masking one copy leaves the next one whole: each is masked by its own alpha.
  for (int copy = 0; copy < 2; ++copy) {
    const wxImage alpha = Engine().LoadSkinImage(PathOf("img/alpha.png"));
    ASSERT_TRUE(alpha.HasMask()) << copy;
    EXPECT_TRUE(alpha.IsTransparent(0, 0)) << copy;
    EXPECT_FALSE(alpha.IsTransparent(1, 0)) << copy;
  }

  EndSkinImagePrefetch();
  dir_.Write("plain.png", PngBytes(5, 3, *wxWHITE));
  EXPECT_FALSE(TakePrefetchedSkinImage(PathOf("plain.png").utf8_string(), &taken));
  EXPECT_EQ(ReadSkinImageFile(PathOf("plain.png")).GetSize(), wxSize(5, 3));
}

}  // namespace
}  // namespace tarvix::test
