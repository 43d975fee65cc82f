// The owner-drawn list: column layout, bottom alignment, the selected style, the hit test, the tick check, and
// its events reaching the owner's queue from real clicks.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

#include "control_test_support.h"
#include "skin/list_events.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_list_owner.h"
#include "support/gui_helpers.h"

namespace tarvix::test {
namespace {

// Shows wherever the list draws no cell, so it has to differ from the row and column colours for
// the gap checks to mean anything.
const wxColour kListBackground(52, 52, 52);
// Has to equal the colour the list itself gives a selected row; the tests never pass it in.
const wxColour kSelected(0, 100, 235);

wxSkinListItem Cell(int width, int height, const wxColour& background, const wxString& text = "") {
  wxSkinListItem item;
  item.width = width;
  item.height = height;
  item.background = background;
  item.foreground = *wxWHITE;
  item.font = wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  item.text = text;
  return item;
}

// A distinct background per row, so a pixel tells which row is drawn there.
wxColour RowColour(int row) { return wxColour(10 + 20 * row, 80, 40); }

// One handled event. The name is copied while the handler runs, so it shows what an owner can rely
// on at that moment and not what was set later.
struct ListEvent {
  wxEventType type;
  int id;
  wxString name_when_handled;
};

// The main window's part of the bargain: keeps the selected name and the last action time, and records the
// events that arrive through its queue.
class RecordingOwner : public wxEvtHandler, public wxSkinListOwner {
 public:
  RecordingOwner() {
    Bind(EVT_LIST_SELECT, &RecordingOwner::Record, this);
    Bind(EVT_LIST_OPEN, &RecordingOwner::Record, this);
  }
  void SetSelectedName(const wxString& name) override { selected_name = name; }
  std::int64_t GetLastListActionTime() const override { return last_action; }
  void SetLastListActionTime(std::int64_t ticks) override { last_action = ticks; }
  // The list queues its events to this handler, so they reach Record only once the event loop
  // runs.
  wxEvtHandler* GetListEventHandler() override { return this; }
  // Needed between the cases of a loop, since the owner outlives each case's list. The time goes
  // back to 0 as well, or a press in the same tick as the last one of the case before would be
  // dropped.
  void Reset() {
    selected_name.clear();
    last_action = 0;
    events.clear();
  }

  wxString selected_name;
  std::int64_t last_action = 0;
  std::vector<ListEvent> events;

 private:
  void Record(wxCommandEvent& event) { events.push_back({event.GetEventType(), event.GetId(), selected_name}); }
};

// The tick source is a plain function without state, so the tests set the time through this
// global.
std::int64_t g_ticks = 1000;
std::int64_t FixedTicks() { return g_ticks; }

class SkinListCtrlTest : public ControlTest {
 protected:
  // Without a border the client area equals the requested size, on which the pixel sums in the
  // tests depend.
  wxSkinListCtrl* MakeList(int width, int height) {
    auto* list = new wxSkinListCtrl(host_, wxID_ANY, "", wxPoint(10, 10), wxSize(width, height), wxNO_BORDER);
    list->SetBackgroundColour(kListBackground);
    list->SetOwner(&owner_);
    return list;
  }
  // Rows of three cells 40, 60 and 100 wide; column 2 holds "file<row>".
  static void AddRows(wxSkinListCtrl* list, int rows, int cell_height) {
    // AddRow refuses a row whose cell count fits neither the definitions nor the column count.
    // These lists have no definitions, so the count must be set first.
    list->SetColumnCount(3);
    for (int row = 0; row < rows; ++row) {
      const wxSkinListItem cells[] = {Cell(40, cell_height, RowColour(row)), Cell(60, cell_height, RowColour(row)),
                                      Cell(100, cell_height, RowColour(row), wxString::Format("file%d", row))};
      // AddRow returns the new number of rows, or -1 for a refused one. A failing ASSERT leaves
      // only this helper; the calling test goes on.
      ASSERT_EQ(list->AddRow(3, cells), row + 1);
    }
  }
  static wxImage Render(const wxSkinListCtrl* list) {
    const wxBitmap bitmap = list->RenderBitmap();
    EXPECT_TRUE(bitmap.IsOk());
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
  }

  RecordingOwner owner_;
};

// The offset moves the columns, but the last one still ends at pixel 299: with -10 the third
// starts at 102 - 10 = 92 and becomes 300 - 92 = 208 wide.
TEST_F(SkinListCtrlTest, DefinitionsMakeTheTopRowAndTheLastOneReachesTheRightEdge) {
  struct Span {
    int first, last;
  };
  struct Case {
    int x_offset;
    Span spans[3];
  };
  // 40, 60 and 100 wide in 300 pixels: one pixel between cells, the last one 300 - 40 - 1 - 60 - 1 = 198 wide.
  const Case cases[] = {{0, {{0, 39}, {41, 100}, {102, 299}}}, {-10, {{0, 29}, {31, 90}, {92, 299}}}};
  const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE};
  const int widths[] = {40, 60, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_offset);
    wxSkinListCtrl* list = MakeList(300, 80);
    for (int i = 0; i < 3; ++i) list->AddColumn(Cell(widths[i], 22, colours[i]));
    list->SetXOffset(c.x_offset);
    // No rows at all: the top row is still drawn and copied.
    const wxImage image = Render(list);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(PixelText(image, c.spans[i].first, 10), ColourText(colours[i])) << "column " << i;
      EXPECT_EQ(PixelText(image, c.spans[i].last, 10), ColourText(colours[i])) << "column " << i;
      if (i < 2) {
        EXPECT_EQ(PixelText(image, c.spans[i].last + 1, 10), ColourText(kListBackground)) << "gap " << i;
      }
    }
    EXPECT_EQ(PixelText(image, 5, 22), ColourText(kListBackground)) << "below the 22-pixel top row";
    list->Destroy();
  }
}

// Four rows fit. Top row 5 leaves five, so aligned they start at -20, with row 5 above the window,
// row 6 at 0 and row 7 at 20. Top row 6 leaves four, which fill the 80 pixels exactly. Top row 4
// leaves six and starts at 0 in spite of the flag.
TEST_F(SkinListCtrlTest, BottomAlignmentPutsTheLastPageOnTheBottomEdge) {
  struct Case {
    int top_row;
    bool bottom_aligned;
    int row_at_y1;
    int row_at_y21;
  };
  // 10 rows of pitch 20 in 80 pixels: with top row 5 the rows start at 80 - 20 * 5 = -20, else at 0.
  const Case cases[] = {{5, true, 6, 7}, {4, true, 4, 5}, {5, false, 5, 6}, {6, true, 6, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "top " << c.top_row << " aligned " << c.bottom_aligned);
    wxSkinListCtrl* list = MakeList(300, 80);
    AddRows(list, 10, 19);
    ASSERT_EQ(list->GetRowHeight(0), 20);
    list->SetTopRow(c.top_row);
    list->SetBottomAligned(c.bottom_aligned);
    const wxImage image = Render(list);
    EXPECT_EQ(PixelText(image, 5, 1), ColourText(RowColour(c.row_at_y1)));
    EXPECT_EQ(PixelText(image, 5, 21), ColourText(RowColour(c.row_at_y21)));
    // Holds in all the cases, because a start of -20 is one whole pitch and leaves the gaps at the
    // same heights.
    EXPECT_EQ(PixelText(image, 5, 19), ColourText(kListBackground)) << "the pixel between two rows";
    EXPECT_EQ(PixelText(image, 40, 1), ColourText(kListBackground)) << "the pixel between two columns";
    list->Destroy();
  }
}

// Counts pixels of a rectangle whose red, green and blue all lie within [low, high].
int CountPixels(const wxImage& image, const wxRect& area, int low, int high) {
  int count = 0;
  for (int y = area.y; y < area.GetBottom(); ++y)
    for (int x = area.x; x < area.GetRight(); ++x) {
      const int channels[] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
      bool inside = true;
      // All three channels must be in range, which keeps the backgrounds out of the count: neither
      // the selected (0, 100, 235) nor row 0's (10, 80, 40) lies within 0 to 40 or 215 to 255.
      for (int v : channels) inside = inside && v >= low && v <= high;
      count += inside;
    }
  return count;
}

TEST_F(SkinListCtrlTest, TheSelectedRowIsBlueWithBlackText) {
  wxSkinListCtrl* list = MakeList(300, 80);
  list->SetColumnCount(1);
  for (int row = 0; row < 3; ++row) {
    const wxSkinListItem cell = Cell(300, 22, RowColour(row), "WWWWWWWW");
    ASSERT_EQ(list->AddRow(1, &cell), row + 1);
  }
  list->SetSelection(1);
  const wxImage image = Render(list);
  EXPECT_EQ(PixelText(image, 2, 24), ColourText(kSelected));
  EXPECT_EQ(PixelText(image, 2, 1), ColourText(RowColour(0)));
  // Row 1 starts at y 23, one pitch of 22 + 1 down. Both rectangles begin 2 pixels below the top
  // of their row and so cover the same part of the text.
  const wxRect selected_text(8, 23 + 2, 120, 18);
  const wxRect normal_text(8, 2, 120, 18);
  EXPECT_GT(CountPixels(image, selected_text, 0, 40), 10) << "black text on the selected row";
  EXPECT_EQ(CountPixels(image, selected_text, 215, 255), 0) << "no white text on the selected row";
  EXPECT_GT(CountPixels(image, normal_text, 215, 255), 10) << "white text on a normal row";
}

// Any column counts as long as x is at most 82 + 100 = 182 and y falls on a drawn row. With top
// row 3 only rows 3 and 4 are left and end above y 46, so a press at y 50 hits nothing.
TEST_F(SkinListCtrlTest, APressLeftOfTheThirdColumnsRightEdgeSelectsItsRow) {
  struct Case {
    int top_row;
    wxPoint press;
    int row;  // -1: no event
  };
  // Rows 22 high (pitch 23); the third column spans x 82..181 (40 + 1 + 40 + 1; its cells are 100 wide).
  const Case cases[] = {
      {0, {5, 30}, 1},    // first column
      {0, {150, 30}, 1},  // third column
      {0, {182, 30}, 1},  // its right edge itself
      {0, {183, 30}, -1}, // right of it
      {0, {5, 22}, -1},   // the pixel between two rows
      {2, {5, 1}, 2},     // scrolled: the first row drawn
      {3, {5, 50}, -1},   // below the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "top " << c.top_row << " press " << c.press.x << "," << c.press.y);
    owner_.Reset();
    wxSkinListCtrl* list = MakeList(300, 80);
    list->SetColumnCount(3);
    for (int row = 0; row < 5; ++row) {
      const wxSkinListItem cells[] = {Cell(40, 22, *wxRED), Cell(40, 22, *wxGREEN),
                                      Cell(100, 22, *wxBLUE, wxString::Format("file%d", row))};
      list->AddRow(3, cells);
    }
    list->SetTopRow(c.top_row);
    SendMouse(list, wxEVT_LEFT_DOWN, c.press.x, c.press.y);
    // The owner's handler must not run inside the list's mouse handling, so nothing may arrive
    // before Pump.
    EXPECT_TRUE(owner_.events.empty()) << "queued, not handled at once";
    Pump();
    if (c.row < 0) {
      EXPECT_TRUE(owner_.events.empty());
      EXPECT_EQ(owner_.selected_name, "");
    } else {
      ASSERT_EQ(owner_.events.size(), 1u);
      EXPECT_EQ(owner_.events[0].type, EVT_LIST_SELECT);
      EXPECT_EQ(owner_.events[0].id, 0);
      // The name is the third column's text whichever column was pressed: a press at x 5 also
      // gives "file1".
      EXPECT_EQ(owner_.events[0].name_when_handled, wxString::Format("file%d", c.row));
    }
    EXPECT_EQ(list->GetSelection(), -1) << "the list never selects by itself";
    list->Destroy();
  }
}

// A press counts only if its tick is later than the last one: 101 after 100 passes, while 100 and
// 99 do not. A double click is not held back by a press in the same tick, but it is by another
// double click.
TEST_F(SkinListCtrlTest, PressesInTheSameTickAreReportedOnce) {
  struct Step {
    wxEventType mouse;
    std::int64_t tick;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<wxEventType> reported;
  };
  const Case cases[] = {
      {"two presses, one tick", {{wxEVT_LEFT_DOWN, 100}, {wxEVT_LEFT_DOWN, 100}}, {EVT_LIST_SELECT}},
      {"two presses, two ticks", {{wxEVT_LEFT_DOWN, 100}, {wxEVT_LEFT_DOWN, 101}}, {EVT_LIST_SELECT, EVT_LIST_SELECT}},
      // The toolkit delivers a double click right after the press it belongs to.
      {"press and its double click", {{wxEVT_LEFT_DOWN, 100}, {wxEVT_LEFT_DCLICK, 100}}, {EVT_LIST_SELECT, EVT_LIST_OPEN}},
      {"two double clicks, one tick", {{wxEVT_LEFT_DCLICK, 100}, {wxEVT_LEFT_DCLICK, 100}}, {EVT_LIST_OPEN}},
      {"a clock behind the last action", {{wxEVT_LEFT_DOWN, 100}, {wxEVT_LEFT_DOWN, 99}}, {EVT_LIST_SELECT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner_.Reset();
    wxSkinListCtrl* list = MakeList(300, 80);
    list->SetTickSource(&FixedTicks);
    AddRows(list, 2, 22);
    for (const Step& step : c.steps) {
      // Set before the mouse event because the list reads the clock while handling it. Read during
      // Pump, ticks 100 and 101 would both appear as 101.
      g_ticks = step.tick;
      SendMouse(list, step.mouse, 5, 5);
    }
    Pump();
    std::vector<wxEventType> reported;
    for (const ListEvent& event : owner_.events) reported.push_back(event.type);
    EXPECT_EQ(reported, c.reported);
    list->Destroy();
  }
}

TEST_F(SkinListCtrlTest, TableBookkeepingRefusesWhatDoesNotFit) {
  wxSkinListCtrl* list = MakeList(300, 80);
  EXPECT_EQ(list->GetRowHeight(0), 0) << "empty table";
  EXPECT_EQ(list->GetRowWidth(0), 0) << "no columns";
  // AddColumn returns the number of definitions, so a refusal at the limit shows as an unchanged
  // 32 and not as -1.
  for (int i = 1; i <= wxSkinListCtrl::kMaxColumns; ++i) ASSERT_EQ(list->AddColumn(Cell(10, 10, *wxRED)), i);
  EXPECT_EQ(list->AddColumn(Cell(10, 10, *wxRED)), 32) << "a 33rd definition is refused";

  list->Clear();
  list->AddColumn(Cell(10, 10, *wxRED));
  list->AddColumn(Cell(10, 10, *wxRED));
  // Two definitions against a column count of 3 keep the two rules apart: a row of 2 is accepted
  // for the definitions, yet has width 0 because the width asks for three cells.
  list->SetColumnCount(3);
  const wxSkinListItem cells[] = {Cell(50, 22, *wxRED, "E"), Cell(65, 22, *wxRED, "date"),
                                  Cell(190, 22, *wxRED, "a.ts")};
  EXPECT_EQ(list->AddRow(1, cells), -1) << "neither the definitions nor the column count";
  EXPECT_EQ(list->AddRow(2, cells), 1) << "as many as the definitions";
  EXPECT_EQ(list->GetRowWidth(0), 0) << "the third cell of the row is missing";
  list->Clear();
  // Clear drops the rows and definitions but keeps the column count of 3, so a row of three fits
  // now.
  EXPECT_EQ(list->AddRow(3, cells), 1);
  EXPECT_EQ(list->AddRow(3, cells), 2);
  EXPECT_EQ(list->GetRowCount(), 2);
  // There is no row 2, yet its height is given as 22 + 1 = 23, while its width is 0. A width is
  // the bare sum of the cells, 305 here, without the gaps.
  EXPECT_EQ(list->GetRowHeight(2), 23);
  EXPECT_EQ(list->GetRowWidth(1), 50 + 65 + 190);
  EXPECT_EQ(list->GetRowWidth(2), 0) << "no such row";

  struct Find {
    int column;
    const char* text;
    int row;
  };
  // Both rows hold the same cells, so a match has to give the first, row 0. Text must match as a
  // whole, and a column out of range gives -1.
  const Find finds[] = {{2, "a.ts", 0}, {2, "a.t", -1}, {1, "date", 0}, {3, "a.ts", -1}, {-1, "a.ts", -1}};
  for (const Find& f : finds) EXPECT_EQ(list->FindRow(f.column, f.text), f.row) << f.column << " " << f.text;

  // Moved off their defaults so that the checks after Clear can see the reset.
  list->SetTopRow(1);
  list->SetSelection(1);
  list->Clear();
  // Clear does not touch the column count, so it needs its own reset before the list counts as
  // having nothing to draw.
  list->SetColumnCount(0);
  EXPECT_EQ(list->GetRowCount(), 0);
  EXPECT_EQ(list->GetTopRow(), 0);
  EXPECT_EQ(list->GetSelection(), -1);
  EXPECT_FALSE(list->RenderBitmap().IsOk()) << "nothing to draw without definitions" ;
}

TEST_F(SkinListCtrlTest, RealClicksReachTheOwnerThroughItsQueue) {
  wxSkinListCtrl* list = MakeList(300, 120);
  AddRows(list, 4, 22);
  // Simulated clicks go to whichever window is at that screen position, so the host has to be in
  // front first.
  host_->Raise();
  Pump();
  wxUIActionSimulator mouse;
  const wxPoint row1 = list->ClientToScreen(wxPoint(5, 23 + 10));
  mouse.MouseMove(row1);
  mouse.MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return owner_.events.size() == 1; }));
  EXPECT_EQ(owner_.events[0].type, EVT_LIST_SELECT);
  EXPECT_EQ(owner_.events[0].name_when_handled, "file1");

  // The pitch is 23, so row 2 starts at y 46, and x 150 lies in the third column, which spans 102
  // to 201.
  const wxPoint row2 = list->ClientToScreen(wxPoint(150, 46 + 10));
  mouse.MouseMove(row2);
  mouse.MouseDblClick();
  // A double click also brings a press, so a select event may come first. Waiting for an open
  // event at the end works however many arrive before it.
  ASSERT_TRUE(PumpUntil([&] {
    return !owner_.events.empty() && owner_.events.back().type == EVT_LIST_OPEN;
  }));
  EXPECT_EQ(owner_.events.back().name_when_handled, "file2");
  for (const ListEvent& event : owner_.events) EXPECT_EQ(event.id, 0);
}

}  // namespace
}  // namespace tarvix::test
