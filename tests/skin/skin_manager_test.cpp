// Reading skin files: every element and attribute, repeated names, bad files, zip skins, images and the colour.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "skin/skin_manager.h"
#include "skin_test_support.h"

namespace tarvix::test {
namespace {

using Messages = std::vector<std::string>;

// The values are chosen for their edge cases: measures with fewer than four numbers, placement
// words in odd letter case, "True" and "False" beside "true" and "false", an unknown relate_to and
// attributes that a group does not take. The Clear test loads the same skin to have every table
// filled.
const char kFullSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<AnyRootName name="Night" author="Kim" comment="line one\nline two" screenshot="shot.png" application="tarvix"
             customInfo="x=1">
  <!-- comments and text are skipped -->
  some text
  <SimpleFrame name="Plain" skin="bg.png" movable="yes" guibuilder="plain.layout">
    <titlebar measure="1,2,300,20"/>
    <client_area measure="5,25,290"/>
    <closebox measure="280,3,99,99" normal="c.png" over="co.png" pressed="cp.png"/>
    <maximizebox measure="260,3"/>
    <minimizebox measure="240,3" normal="m.png"/>
    <titleposition placement="Middle"/>
    <titlefont name="Nanum Gothic" size="11" weight="bold" underline="true" italic="true"/>
    <unknown skin="x.png"/>
  </SimpleFrame>
  <Frame name="Main" movable="yes" guibuilder="main.layout">
    <top skin="t.png"/><top_left skin="tl.png"/><top_right skin="tr.png"/>
    <bottom skin="b.png"/><bottom_left skin="bl.png"/><bottom_right skin="br.png"/>
    <left skin="l.png"/><right skin="r.png"/><body skin="body.png"/>
    <closebox measure="300,4" relate_to="top" normal="c.png" over="co.png" pressed="cp.png"/>
    <maximizebox measure="280,4" relate_to="top_left"/>
    <minimizebox measure="260,4" relate_to="sideways"/>
    <titlebar height="24"/>
    <titleposition placement="RIGHT"/>
    <titlefont name="Mono" weight="light" underline="True"/>
  </Frame>
  <Frame name="Bare"/>
  <Buttons>
    <default normal="b.png" pressed="bp.png" over="bo.png" disabled="bd.png" pos="1,2" size="9,8"/>
    <btn_play normal="play.png" pos="10" size="30,20" shown="False"/>
    <default_small pos="5,5" size="6,6" normal="s.png"/>
  </Buttons>
  <Checkboxes><cb_a normal="n" checked="c" over="o" disabled="d" shown="false"/></Checkboxes>
  <Radiobuttons><rd_a checked="c" pressed="ignored"/></Radiobuttons>
  <Gauges><g_a foreground="f" background="b" over="ignored" disabled="d"/></Gauges>
  <Sliders><default background="track" slider="thumb" over="thumb_o"/></Sliders>
  <Panels><p_a background="bg" disabled="d" pos="-3,-4" size="abc,7"/></Panels>
  <Widgets>
    <videoplayer0 pos="10,20" size="300,200" shown="FALSE"/>
    <txt_a shown="True"/>
  </Widgets>
  <Transparency red="1" green="2" blue="3"/>
</AnyRootName>)";

TEST_F(SkinEngineTest, ReadsEveryElementAndAttributeOfASkin) {
  ASSERT_TRUE(LoadSkin("night/skin.xml", kFullSkin));
  // Unknown elements and unreadable values such as relate_to="sideways" or size="abc,7" are passed
  // over without a message.
  EXPECT_EQ(log_.messages, Messages{});
  EXPECT_EQ(Engine().GetImageBase(), PathOf("night") + "/");

  const SkinDescription& d = Engine().GetDescription();
  EXPECT_EQ(d.name, "Night");
  EXPECT_EQ(d.author, "Kim");
  // In a raw string the comment attribute holds a backslash followed by n; the loader has to turn
  // the two characters into a real line break.
  EXPECT_EQ(d.comment, "line one\nline two");
  EXPECT_EQ(d.screenshot, "shot.png");
  EXPECT_EQ(d.application, "tarvix");
  EXPECT_EQ(d.custom_info, "x=1");

  const wxSkinSimpleFrameDef* plain = Engine().FindSimpleFrameDef("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->background, "bg.png");
  EXPECT_EQ(plain->layout_file, "plain.layout");
  EXPECT_TRUE(plain->movable);
  EXPECT_EQ(plain->title_bar, (SkinRect{1, 2, 300, 20}));
  // Three numbers are given, so the missing height is 0. The maximize box with "260,3" lacks both
  // width and height.
  EXPECT_EQ(plain->client_area, (SkinRect{5, 25, 290, 0}));
  EXPECT_EQ(plain->close_box.measure, (SkinRect{280, 3, 99, 99}));
  EXPECT_EQ(plain->close_box.normal, "c.png");
  EXPECT_EQ(plain->close_box.over, "co.png");
  EXPECT_EQ(plain->close_box.pressed, "cp.png");
  EXPECT_EQ(plain->maximize_box.measure, (SkinRect{260, 3, 0, 0}));
  EXPECT_EQ(plain->maximize_box.normal, "");
  EXPECT_EQ(plain->minimize_box.normal, "m.png");
  EXPECT_EQ(plain->title_placement, SkinTitlePlacement::Middle);
  ASSERT_TRUE(plain->title_font);
  EXPECT_EQ(plain->title_font->face, "Nanum Gothic");
  EXPECT_EQ(plain->title_font->point_size, 11);
  EXPECT_EQ(plain->title_font->weight, SkinFontWeight::Bold);
  EXPECT_TRUE(plain->title_font->underline);
  EXPECT_TRUE(plain->title_font->italic);

  const wxSkinFrameDef* main = Engine().FindFrameDef("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->layout_file, "main.layout");
  EXPECT_TRUE(main->movable);
  // The array order is top, top left, top right, the same three for the bottom, then left, right
  // and body. Each file name is different, so two swapped slices would fail the comparison.
  const std::array<std::string, kSliceCount> slices{"t.png", "tl.png", "tr.png", "b.png",   "bl.png",
                                                    "br.png", "l.png", "r.png",  "body.png"};
  EXPECT_EQ(main->slices, slices);
  EXPECT_EQ(main->close_box.anchor, SkinBoxAnchor::Top);
  EXPECT_EQ(main->close_box.measure.x, 300);
  EXPECT_EQ(main->close_box.pressed, "cp.png");
  EXPECT_EQ(main->maximize_box.anchor, SkinBoxAnchor::TopLeft);
  // A relate_to word that is not recognised gives the default anchor, the one Bare has without any
  // box element.
  EXPECT_EQ(main->minimize_box.anchor, SkinBoxAnchor::Absolute);
  EXPECT_EQ(main->title_bar_height, 24);
  EXPECT_EQ(main->title_placement, SkinTitlePlacement::Right);
  ASSERT_TRUE(main->title_font);
  EXPECT_EQ(main->title_font->weight, SkinFontWeight::Light);
  // Only lower-case "true" switches the underline on here; the skin says "True", which counts as
  // no.
  EXPECT_FALSE(main->title_font->underline);

  const wxSkinFrameDef* bare = Engine().FindFrameDef("Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->title_bar_height, 10);
  EXPECT_EQ(bare->title_placement, SkinTitlePlacement::Left);
  EXPECT_FALSE(bare->title_font);
  EXPECT_FALSE(bare->movable);
  EXPECT_EQ(bare->close_box.anchor, SkinBoxAnchor::Absolute);

  // What an images slot holds depends on the kind. Slot 0 is the normal picture, a gauge's
  // foreground or the background of a slider or panel; slot 1 is pressed, checked, a gauge's
  // background or a slider's thumb; slot 2 is over and slot 3 disabled. An attribute the kind does
  // not take, such as pressed on a radio button, fills no slot.
  struct ExpectedWidget {
    const char* label;
    wxSkinKind kind;
    bool shown;
    std::int32_t x, y, width, height;
    std::array<std::string, 4> images;
  };
  // -1 stands for a position or size that was not given. Once the attribute is there, a missing or
  // unreadable number is 0: pos="10" gives 10, 0 and size="abc,7" gives 0, 7. Negative positions
  // are kept. btn_play with "False" stays shown, because in these groups only lower-case "false"
  // hides, as it does for cb_a.
  const ExpectedWidget widgets[] = {
      // The default entry is stored under the keyword and, unlike other "default..." labels, takes pos and size.
      {"BUTTON", wxSkinKind::Button, true, 1, 2, 9, 8, {"b.png", "bp.png", "bo.png", "bd.png"}},
      {"btn_play", wxSkinKind::Button, true, 10, 0, 30, 20, {"play.png", "", "", ""}},
      {"default_small", wxSkinKind::Button, true, -1, -1, -1, -1, {"s.png", "", "", ""}},
      {"cb_a", wxSkinKind::Checkbox, false, -1, -1, -1, -1, {"n", "c", "o", "d"}},
      {"rd_a", wxSkinKind::Radiobutton, true, -1, -1, -1, -1, {"", "c", "", ""}},
      {"g_a", wxSkinKind::Gauge, true, -1, -1, -1, -1, {"f", "b", "", "d"}},
      {"SLIDER", wxSkinKind::Slider, true, -1, -1, -1, -1, {"track", "thumb", "thumb_o", ""}},
      {"p_a", wxSkinKind::Panel, true, -3, -4, 0, 7, {"bg", "", "", "d"}},
  };
  for (const auto& w : widgets) {
    SCOPED_TRACE(w.label);
    const wxSkinWidgetDef* def = Engine().FindWidgetDef(w.label);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->kind, w.kind);
    EXPECT_EQ(def->shown, w.shown);
    EXPECT_EQ(def->x, w.x);
    EXPECT_EQ(def->y, w.y);
    EXPECT_EQ(def->width, w.width);
    EXPECT_EQ(def->height, w.height);
    EXPECT_EQ(def->images, w.images);
  }
  EXPECT_EQ(Engine().FindWidgetDef("default"), nullptr);

  const wxSkinWidgetPlacement* video = Engine().FindPlacement("videoplayer0");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->x, 10);
  EXPECT_EQ(video->y, 20);
  EXPECT_EQ(video->width, 300);
  EXPECT_EQ(video->height, 200);
  EXPECT_FALSE(video->shown);  // under Widgets any letter case counts
  const wxSkinWidgetPlacement* text = Engine().FindPlacement("txt_a");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x, -1);
  EXPECT_EQ(text->width, -1);
  EXPECT_TRUE(text->shown);

  EXPECT_EQ(Engine().GetTransparencyColour(), wxColour(1, 2, 3));
}

// No Clear comes between the two loads, so the second file adds to the tables filled by the first,
// and each clash is between the two files.
TEST_F(SkinEngineTest, RepeatedNamesAreReportedAndLoadingGoesOn) {
  ASSERT_TRUE(LoadSkin("first.xml", R"(<s>
    <Frame name="F" movable="yes"/>
    <SimpleFrame name="F"/>
    <Buttons><default normal="first.png"/><btn_x normal="x.png"/></Buttons>
    <Widgets><w pos="1,1"/></Widgets>
  </s>)"));
  EXPECT_EQ(log_.messages, Messages{}) << "a frame and a simple frame may share a name";

  ASSERT_TRUE(LoadSkin("second.xml", R"(<s>
    <Buttons><default normal="second.png"/></Buttons>
    <Sliders><btn_x background="y.png"/><sln_new background="n.png"/></Sliders>
    <Frame name="F" movable="no"/>
    <SimpleFrame name="F"/>
    <Frame name="G"/>
    <Widgets><w pos="2,2"/></Widgets>
  </s>)"));
  // Messages follow the order of the elements in the file. Widget labels are unique across groups,
  // so btn_x under Sliders clashes with the button btn_x. The two equal messages come from the
  // Frame and from the SimpleFrame, each compared with its own kind.
  EXPECT_EQ(log_.messages, (Messages{"Group Buttons: Label \"BUTTON\" allready in use",
                                     "Group Sliders: Label \"btn_x\" allready in use",
                                     "Frame named \"F\" allready in use", "Frame named \"F\" allready in use"}));
  // The first definitions stand; what follows a repeated name is still read.
  EXPECT_EQ(Engine().FindWidgetDef("BUTTON")->images[0], "first.png");
  EXPECT_EQ(Engine().FindWidgetDef("btn_x")->kind, wxSkinKind::Button);
  EXPECT_NE(Engine().FindWidgetDef("sln_new"), nullptr);
  EXPECT_TRUE(Engine().FindFrameDef("F")->movable);
  EXPECT_NE(Engine().FindFrameDef("G"), nullptr);
  // A repeated placement replaces the earlier one silently.
  EXPECT_EQ(Engine().FindPlacement("w")->x, 2);
}

// The good skin is loaded first as a witness: after each failure its frame and colour must still
// be there, and nothing from the failed file may have come in.
TEST_F(SkinEngineTest, BadSkinFilesAreReportedAndLeaveTheTablesAsTheyWere) {
  ASSERT_TRUE(LoadSkin("good/skin.xml", R"(<s><Frame name="Good"/><Transparency red="7"/></s>)"));
  WriteZip(dir_.path() / "nozip/skin.zip", {{"other.xml", "<s><Frame name=\"Other\"/></s>"}});
  dir_.Write("text/notxml.xml", "this is not XML at all");
  dir_.Write("empty/empty.xml", "");
  // The opening tag of Half is complete, but neither it nor the root is closed. Half must not turn
  // up, so a file has to parse as a whole before it touches the tables.
  dir_.Write("broken/broken.xml", "<s><Frame name=\"Half\">");
  struct Case {
    std::string relative;
    std::string message;
  };
  const Case cases[] = {
      {"missing/none.xml", "Couldn't open the specified skin file."},
      {"nozip/skin.zip", "Couldn't get XML root."},  // no skin.xml inside: read as a plain file, which is no XML
      {"text/notxml.xml", "Couldn't get XML root."},
      {"empty/empty.xml", "Couldn't get XML root."},
      {"broken/broken.xml", "Couldn't get XML root."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    log_.messages.clear();
    EXPECT_FALSE(Engine().Load(PathOf(c.relative)));
    // This has to end the test when nothing was logged, because back() on an empty vector is
    // undefined. Only the last message is compared, so others may come before it.
    ASSERT_FALSE(log_.messages.empty());
    EXPECT_EQ(log_.messages.back(), c.message);
    EXPECT_NE(Engine().FindFrameDef("Good"), nullptr);
    EXPECT_EQ(Engine().FindFrameDef("Other"), nullptr);
    EXPECT_EQ(Engine().FindFrameDef("Half"), nullptr);
    EXPECT_EQ(Engine().GetTransparencyColour(), wxColour(7, 0, 0));
    // Only the image base follows the failed file.
    EXPECT_EQ(Engine().GetImageBase(), ToWx((dir_.path() / c.relative).parent_path()) + "/");
  }
}

TEST_F(SkinEngineTest, ZipSkinIsReadWithItsImagesAndLayoutFromInsideTheArchive) {
  // Characters that the virtual file system treats as syntax must not matter in the folder of a skin.
  const auto zip = dir_.path() / "skins #1 100% 한글" / "night.zip";
  // The sizes tell which picture was read: 7 by 5 from this archive, 9 by 9 from the one that
  // replaces it below.
  WriteZip(zip, {{"skin.xml", R"(<s name="Zipped"><Buttons><btn_a normal="img/n.png"/></Buttons></s>)"},
                 {"img/n.png", PngBytes(7, 5, *wxRED)},
                 {"main.layout", "레이아웃 text"}});
  ASSERT_TRUE(Engine().Load(ToWx(zip)));
  EXPECT_EQ(log_.messages, Messages{});
  EXPECT_EQ(Engine().GetDescription().name, "Zipped");
  // In a wxFileSystem location #zip: steps into an archive; the names of images and layouts follow
  // it.
  EXPECT_TRUE(Engine().GetImageBase().EndsWith("#zip:"));
  const wxImage image = Engine().LoadNamedImage(Engine().FindWidgetDef("btn_a")->images[0]);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetSize(), wxSize(7, 5));
  EXPECT_EQ(wxColour(image.GetRed(3, 2), image.GetGreen(3, 2), image.GetBlue(3, 2)), *wxRED);
  EXPECT_EQ(Engine().ReadLayoutFile("main.layout"), wxString::FromUTF8("레이아웃 text"));

  // A skin changed on disk is read anew, not from what the archive handler kept of the old one.
  WriteZip(zip, {{"skin.xml", R"(<s name="Changed"/>)"}, {"img/n.png", PngBytes(9, 9, *wxBLUE)}});
  // The path stays the same while the content changes, so anything kept from the first load would
  // show up as the name Zipped or a picture of 7 by 5.
  Engine().Clear();
  ASSERT_TRUE(Engine().Load(ToWx(zip)));
  EXPECT_EQ(Engine().GetDescription().name, "Changed");
  EXPECT_EQ(Engine().LoadNamedImage("img/n.png").GetSize(), wxSize(9, 9));
}

TEST_F(SkinEngineTest, PlainSkinIsProbedAsAnArchiveWithoutAnyMessage) {
  // In a wxFileSystem location # starts the archive part and %41 is an escaped A, so an unescaped
  // path would lead to another folder.
  ASSERT_TRUE(LoadSkin("a #b%41/skin.xml", "<s><Frame name=\"P\"/></s>"));
  // A plain XML file is no zip, so opening it as one fails; that failure must stay out of the log.
  EXPECT_EQ(log_.messages, Messages{});
  EXPECT_NE(Engine().FindFrameDef("P"), nullptr);
  dir_.Write("a #b%41/img.png", PngBytes(3, 4, *wxGREEN));
  EXPECT_EQ(Engine().LoadNamedImage("img.png").GetSize(), wxSize(3, 4));
}

TEST_F(SkinEngineTest, ImagesAreMaskedByAlphaOrByTheTransparencyColourUnlessMaskingIsOff) {
  ASSERT_TRUE(LoadSkin("skin.xml", R"(<s><Transparency green="255"/></s>)"));
  // The two pixels lie on either side of the threshold: 127 becomes transparent and 128 opaque.
  wxImage halves(2, 1);
  halves.InitAlpha();
  halves.SetAlpha(0, 0, 127);
  halves.SetAlpha(1, 0, 128);
  ASSERT_TRUE(halves.SaveFile(PathOf("alpha.png"), wxBITMAP_TYPE_PNG));
  dir_.Write("plain.png", PngBytes(2, 2, *wxWHITE));

  // The alpha channel is turned into a mask, so the result has a mask and no alpha any more.
  const wxImage alpha = Engine().LoadSkinImage(PathOf("alpha.png"));
  ASSERT_TRUE(alpha.IsOk());
  EXPECT_FALSE(alpha.HasAlpha());
  ASSERT_TRUE(alpha.HasMask());
  EXPECT_TRUE(alpha.IsTransparent(0, 0));   // alpha below 128
  EXPECT_FALSE(alpha.IsTransparent(1, 0));  // alpha 128 stays

  // Without alpha the skin's colour becomes the mask colour, even though no pixel of this white
  // picture has it.
  const wxImage plain = Engine().LoadSkinImage(PathOf("plain.png"));
  ASSERT_TRUE(plain.HasMask());
  EXPECT_EQ(wxColour(plain.GetMaskRed(), plain.GetMaskGreen(), plain.GetMaskBlue()), wxColour(0, 255, 0));

  // The switch acts on images as they are loaded, so both files are loaded again: the plain one
  // gets no mask and the other keeps its alpha channel.
  Engine().SetUseMaskColour(false);
  EXPECT_FALSE(Engine().LoadSkinImage(PathOf("plain.png")).HasMask());
  EXPECT_TRUE(Engine().LoadSkinImage(PathOf("alpha.png")).HasAlpha());
}

TEST_F(SkinEngineTest, UnreadableImagesGiveNullImagesQuietly) {
  ASSERT_TRUE(LoadSkin("skin.xml", "<s/>"));
  // Half of a real PNG still begins with a valid signature, so it gets further than the garbage
  // file before it fails.
  const std::string png = PngBytes(40, 40, *wxRED);
  dir_.Write("garbage.png", "\x89PNG not really");
  dir_.Write("truncated.png", png.substr(0, png.size() / 2));
  dir_.Write("text.png", "hello");
  for (const char* name : {"garbage.png", "truncated.png", "text.png", "missing.png", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Engine().LoadNamedImage(name).IsOk());
  }
  EXPECT_FALSE(Engine().LoadSkinImage(PathOf("")).IsOk()) << "a folder is no image";
  EXPECT_EQ(log_.messages, Messages{});
}

TEST_F(SkinEngineTest, TransparencyColourUsesTheLowBitsAndLastsUntilClear) {
  struct Case {
    const char* element;
    wxColour colour;
  };
  // The cases run in order without a Clear, because the last one expects the colour left by the
  // one before it. A component keeps its low eight bits: 257 is 256 + 1 and gives 1, -1 gives 255,
  // and 511 is 256 + 255 and gives 255. Text that is no number gives 0. 99999999999 does not fit
  // in 32 bits; its low byte is 255, and so is that of the largest 32-bit integer.
  const Case cases[] = {
      {R"(<Transparency red="0"/>)", wxColour(0, 0, 0)},  // missing components are 0
      {R"(<Transparency red="257" green="-1" blue="x"/>)", wxColour(1, 255, 0)},
      {R"(<Transparency red="99999999999" green="12" blue="511"/>)", wxColour(255, 12, 255)},
      {"", wxColour(255, 12, 255)},  // a file without the element keeps the colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    ASSERT_TRUE(LoadSkin("skin.xml", std::string("<s>") + c.element + "</s>"));
    EXPECT_EQ(Engine().GetTransparencyColour(), c.colour);
  }
  Engine().Clear();
  EXPECT_EQ(Engine().GetTransparencyColour(), wxColour(255, 0, 255));
}

TEST_F(SkinEngineTest, ClearEmptiesTheTablesButKeepsTheRegistryAndTheMaskSwitch) {
  ASSERT_TRUE(LoadSkin("skin.xml", kFullSkin));
  auto* window = new wxFrame(nullptr, wxID_ANY, "registered");
  ASSERT_TRUE(Engine().RegisterWindow("w", window));
  Engine().SetUseMaskColour(false);
  Engine().Clear();
  EXPECT_EQ(Engine().FindFrameDef("Main"), nullptr);
  EXPECT_EQ(Engine().FindSimpleFrameDef("Plain"), nullptr);
  EXPECT_EQ(Engine().FindWidgetDef("BUTTON"), nullptr);
  EXPECT_EQ(Engine().FindPlacement("videoplayer0"), nullptr);
  EXPECT_EQ(Engine().GetDescription().name, "");
  EXPECT_EQ(Engine().GetImageBase(), "");
  // The same pointer must come back: Clear drops what was read from skin files, not what the
  // program registered.
  EXPECT_EQ(Engine().FindRegisteredWindow("w"), window);
  EXPECT_FALSE(Engine().GetUseMaskColour());
  window->Destroy();
}

}  // namespace
}  // namespace tarvix::test
