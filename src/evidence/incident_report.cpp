/*
 * Draws a one-page A4 PDF with cairo and Pango from a ReportContent that the caller has already
 * filled. WriteIncidentReport works down the page with a running y in points: heading, two camera
 * pictures, the route beside a column of facts, two graphs and the originals' hashes, with a
 * footer at a fixed place. The helpers draw into a Box they are given or at a given corner, and
 * DrawText returns the height it used so that the caller can move on. Missing pictures, route,
 * times, position or speed are replaced by a note, and the report is still made.
 */
#include "evidence/incident_report.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvix {
namespace {

// A4 in points, and the page's layout.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 36;
constexpr double kGap = 12;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kHalfWidth = (kContentWidth - kGap) / 2;
constexpr double kPi = 3.14159265358979323846;
// Metres in one degree of latitude on a sphere of radius 6371 km, about 111,195; longitude needs
// the cosine of the latitude as well.
constexpr double kMetresPerDegree = 6371000.0 * kPi / 180.0;
// Fonts with Latin and Korean letters (fonts-dejavu-core, fonts-nanum); fontconfig finds another for what they lack.
constexpr const char* kFontFamilies = "DejaVu Sans, NanumGothic";
constexpr const char* kMonoFamilies = "DejaVu Sans Mono, NanumGothicCoding";

struct Box {
  double x, y, width, height;
};

struct Colour {
  double r, g, b;
};
constexpr Colour kInk{0.1, 0.1, 0.1};
constexpr Colour kGrey{0.55, 0.55, 0.55};
constexpr Colour kMomentColour{0.85, 0.1, 0.1};
// The G-sensor texts' colours in the window: X red, Y green, Z blue.
constexpr Colour kAxisColours[3] = {{230 / 255.0, 0, 0}, {0, 140 / 255.0, 0}, {0, 150 / 255.0, 220 / 255.0}};

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Draws `text` with its top left corner at (x, y), at most `width` wide (wrapped); returns its height.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold = false,
                double width = kContentWidth, const char* families = kFontFamilies, const Colour& colour = kInk) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(families);
  // An absolute size is in the surface's own units, here points, so the text does not depend on a
  // font resolution. Pango counts in 1/PANGO_SCALE of a unit, hence the factor here and the
  // division of the height at the end.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  // Breaks between words where possible and inside a word otherwise, so a long file name stays
  // within the width.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.c_str(), -1);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  pango_font_description_free(font);
  g_object_unref(layout);
  return static_cast<double>(h) / PANGO_SCALE;
}

void Frame(cairo_t* cr, const Box& box) {
  cairo_set_line_width(cr, 0.6);
  SetColour(cr, kGrey);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_stroke(cr);
}

// A camera's picture scaled into the box, keeping its shape; a note where there is none.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, const Box& box) {
  if (picture == nullptr) {
    Frame(cr, box);
    DrawText(cr, "no picture", box.x + 6, box.y + box.height / 2 - 6, 9, false, box.width - 12, kFontFamilies, kGrey);
    return;
  }
  const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  // The smaller ratio makes the whole picture fit, and the rest is split evenly on both sides. A
  // 640x480 picture in a box of 255.6 by 143.8 gets scale 0.2996, is 191.7 wide and leaves about
  // 32 points left and right.
  const double scale = std::min(box.width / w, box.height / h);
  // Translation and scale apply to everything drawn later, so they must be undone by the restore
  // below.
  cairo_save(cr);
  cairo_translate(cr, box.x + (box.width - w * scale) / 2, box.y + (box.height - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A length for a scale bar near `metres`: 1, 2 or 5 times a power of ten.
double NiceLength(double metres) {
  // The power of ten at or below the length: 340 gives 100, then 500 is too long and 200 is
  // returned. Lengths under 1 are treated as 1 here, which keeps the logarithm from going negative
  // or infinite, and give 1.
  const double power = std::pow(10.0, std::floor(std::log10(std::max(metres, 1.0))));
  for (const double step : {5.0, 2.0, 1.0})
    if (step * power <= metres) return step * power;
  return power;
}

std::string LengthText(double metres) {
  char text[32];
  if (metres >= 1000) std::snprintf(text, sizeof text, "%g km", metres / 1000);
  else std::snprintf(text, sizeof text, "%g m", metres);
  return text;
}

// The route on a plain background, north up, with the moment marked, a scale bar and a north arrow.
void DrawRoute(cairo_t* cr, const ReportContent& content, const Box& box) {
  cairo_set_source_rgb(cr, 0.96, 0.96, 0.93);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_fill(cr);
  Frame(cr, box);
  if (content.route.empty()) {
    DrawText(cr, "no position recorded", box.x + 8, box.y + box.height / 2 - 6, 9, false, box.width - 16,
             kFontFamilies, kGrey);
    return;
  }
  double min_lat = content.route[0].latitude, max_lat = min_lat;
  double min_lon = content.route[0].longitude, max_lon = min_lon;
  for (const RoutePoint& p : content.route) {
    min_lat = std::min(min_lat, p.latitude), max_lat = std::max(max_lat, p.latitude);
    min_lon = std::min(min_lon, p.longitude), max_lon = std::max(max_lon, p.longitude);
  }
  const double mid_lat = (min_lat + max_lat) / 2, mid_lon = (min_lon + max_lon) / 2;
  // A degree of longitude shrinks towards the poles: at 37.5 degrees it is about 88.2 km. One
  // factor, taken at the middle latitude, serves the whole route.
  const double east_scale = std::cos(mid_lat * kPi / 180.0) * kMetresPerDegree;
  const double extent_east = (max_lon - min_lon) * east_scale, extent_north = (max_lat - min_lat) * kMetresPerDegree;
  // At least 100 m across, so a car that stood still is a dot in a street, not a smear across the box.
  const double pad = 24;
  // The largest of the three wins, so the route fits both ways with one scale and keeps its shape.
  // In a box of 255.6 by 190, a route 500 m each way needs 2.41 across and 3.52 up, so 3.52 is
  // used. The last term also keeps the divisor above zero for a single point.
  const double metres = std::max({extent_east / (box.width - 2 * pad), extent_north / (box.height - 2 * pad),
                                  100.0 / (box.width - 2 * pad)});  // metres per point
  // Puts the middle of the route's extents at the middle of the box. North is subtracted because y
  // grows down the page.
  const auto place = [&](const RoutePoint& p, double* x, double* y) {
    *x = box.x + box.width / 2 + (p.longitude - mid_lon) * east_scale / metres;
    *y = box.y + box.height / 2 - (p.latitude - mid_lat) * kMetresPerDegree / metres;
  };
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 0.15, 0.35, 0.8);
  for (std::size_t i = 0; i < content.route.size(); ++i) {
    double x, y;
    place(content.route[i], &x, &y);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);
  // The moment goes through the same mapping but does not widen the extents, so it has to lie
  // within the route's bounds to be sure of landing inside the padding.
  if (content.route_moment) {
    double x, y;
    place(*content.route_moment, &x, &y);
    SetColour(cr, kMomentColour);
    cairo_arc(cr, x, y, 4, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // Scale bar, bottom left.
  const double bar_metres = NiceLength(metres * box.width / 3);
  const double bar = bar_metres / metres;
  const double bx = box.x + 10, by = box.y + box.height - 12;
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, bx, by - 4);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, bx + bar, by);
  cairo_line_to(cr, bx + bar, by - 4);
  cairo_stroke(cr);
  DrawText(cr, LengthText(bar_metres), bx + 2, by - 15, 7.5);
  // North arrow, top right.
  const double nx = box.x + box.width - 16, ny = box.y + 10;
  cairo_move_to(cr, nx, ny);
  cairo_line_to(cr, nx + 6, ny + 16);
  cairo_line_to(cr, nx, ny + 12);
  cairo_line_to(cr, nx - 6, ny + 16);
  cairo_close_path(cr);
  cairo_fill(cr);
  DrawText(cr, "N", nx - 3.5, ny + 17, 8, true);
}

struct Series {
  const char* name;
  Colour colour;
  // Which field of a sample to plot, so that one DrawGraph serves both speed and the G-sensor.
  double GraphSample::*value;
};

// A graph of the series over the seconds around the moment, the moment marked at 0.
void DrawGraph(cairo_t* cr, const std::vector<GraphSample>& samples, const std::vector<Series>& series,
               const std::string& title, const std::string& unit, bool symmetric, double least_range, const Box& box) {
  DrawText(cr, title, box.x, box.y - 14, 9, true);
  // Room inside the box for the range labels on the left and the seconds below. The title and
  // legend go 14 points above the box, which the caller has to keep free.
  const Box plot{box.x + 34, box.y, box.width - 34, box.height - 14};
  Frame(cr, plot);
  // Starting from least_range keeps small noise from filling the graph, and being above zero it
  // keeps top and bottom apart, which y_of divides by.
  double top = least_range, bottom = symmetric ? -least_range : 0;
  for (const GraphSample& s : samples)
    for (const Series& line : series) {
      const double v = s.*line.value;
      if (!std::isfinite(v)) continue;
      top = std::max(top, symmetric ? std::fabs(v) : v);
      if (symmetric) bottom = -top;
    }
  // Headroom of a tenth, so the peak does not touch the frame: a highest speed of 60 gives a top
  // of 66, and that is the figure printed beside the axis.
  top *= 1.1;
  if (symmetric) bottom = -top;
  const auto x_of = [&](double seconds) { return plot.x + (seconds + kGraphSeconds) / (2 * kGraphSeconds) * plot.width; };
  const auto y_of = [&](double v) { return plot.y + plot.height - (v - bottom) / (top - bottom) * plot.height; };
  // Seconds along the bottom, every 5 s.
  for (int s = -10; s <= 10; s += 5) {
    char label[16];
    std::snprintf(label, sizeof label, "%+d s", s);
    DrawText(cr, s == 0 ? "0 s" : label, x_of(s) - 9, plot.y + plot.height + 2, 7, false, 40, kFontFamilies, kGrey);
  }
  char range[64];
  std::snprintf(range, sizeof range, "%.3g %s", top, unit.c_str());
  DrawText(cr, range, box.x, plot.y, 7, false, 34, kFontFamilies, kGrey);
  std::snprintf(range, sizeof range, "%.3g", bottom);
  DrawText(cr, range, box.x, plot.y + plot.height - 9, 7, false, 34, kFontFamilies, kGrey);
  if (symmetric) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, plot.x, y_of(0));
    cairo_line_to(cr, plot.x + plot.width, y_of(0));
    cairo_stroke(cr);
  }
  double legend_x = plot.x + plot.width;
  // Placed from the right edge leftwards, 40 points each, so going backwards makes the names read
  // in the order of the series.
  for (auto it = series.rbegin(); it != series.rend(); ++it) {
    legend_x -= 40;
    DrawText(cr, it->name, legend_x, box.y - 14, 8, true, 40, kFontFamilies, it->colour);
  }
  // Samples beyond the plotted seconds are cut off at the frame. The restore at the end lifts this
  // clip and also the dash pattern set below.
  cairo_save(cr);
  cairo_rectangle(cr, plot.x, plot.y, plot.width, plot.height);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.2);
  for (const Series& line : series) {
    SetColour(cr, line.colour);
    bool drawing = false;
    for (const GraphSample& s : samples) {
      const double v = s.*line.value;
      // A value that is not finite ends the line, and the next finite one starts a new piece, so
      // missing data shows as a gap instead of a straight line across it.
      if (!std::isfinite(v)) {
        drawing = false;
        continue;
      }
      if (drawing) cairo_line_to(cr, x_of(s.seconds), y_of(v));
      else cairo_move_to(cr, x_of(s.seconds), y_of(v));
      drawing = true;
    }
    cairo_stroke(cr);
  }
  SetColour(cr, kMomentColour);
  const double dashes[] = {3, 2};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x_of(0), plot.y);
  cairo_line_to(cr, x_of(0), plot.y + plot.height);
  cairo_stroke(cr);
  cairo_restore(cr);
}

std::string Or(const std::string& text, const char* otherwise) { return text.empty() ? otherwise : text; }

}  // namespace

bool WriteIncidentReport(const ReportContent& content, const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
  // Cairo returns a surface object even on failure, with the error in its status, so it is checked
  // this way and still destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Incident report: " + content.title).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, content.made_by.c_str());
  cairo_t* cr = cairo_create(surface);

  double y = kMargin;
  y += DrawText(cr, "Incident report", kMargin, y, 16, true);
  y += DrawText(cr, content.title + "  \u00b7  " + content.span_text, kMargin, y + 2, 9.5) + 10;

  // The two cameras at the moment.
  const double picture_height = kHalfWidth * 9 / 16;
  DrawText(cr, "Front camera", kMargin, y, 8.5, true);
  DrawText(cr, "Rear camera", kMargin + kHalfWidth + kGap, y, 8.5, true);
  y += 13;
  // The pair of pictures may be missing as a whole, or either camera alone; both cases reach
  // DrawPicture as null.
  DrawPicture(cr, content.pictures ? content.pictures->front.get() : nullptr, {kMargin, y, kHalfWidth, picture_height});
  DrawPicture(cr, content.pictures ? content.pictures->rear.get() : nullptr,
              {kMargin + kHalfWidth + kGap, y, kHalfWidth, picture_height});
  y += picture_height + kGap;

  // The route beside the moment's facts.
  const double route_height = 190;
  DrawText(cr, "Route of the recording", kMargin, y, 8.5, true);
  DrawRoute(cr, content, {kMargin, y + 13, kHalfWidth, route_height});
  const double facts_x = kMargin + kHalfWidth + kGap;
  // The facts run down beside the route with their own y. The page's y moves on by the route's
  // height alone, so the facts have to fit in that space.
  double fy = y;
  const auto fact = [&](const std::string& label, const std::string& value) {
    DrawText(cr, label, facts_x, fy, 8, true, kHalfWidth);
    fy += 11;
    fy += DrawText(cr, value, facts_x, fy, 9, false, kHalfWidth) + 5;
  };
  fact("Moment, camera clock", Or(content.moment.camera, "not known (the name carries no time)"));
  fact("Moment, UTC", Or(content.moment.utc, "not known: the camera's offset from UTC is not known"));
  fact("Camera clock's offset from UTC", content.zone_description);
  char text[128];
  if (content.position) {
    // Six decimals are about 0.11 m of latitude.
    std::snprintf(text, sizeof text, "%.6f, %.6f", content.position->latitude, content.position->longitude);
    fact("Position (latitude, longitude)", text);
  } else {
    fact("Position", "not recorded");
  }
  if (content.speed_kmh) {
    std::snprintf(text, sizeof text, "%.0f km/h", *content.speed_kmh);
    fact("Speed", text);
  } else {
    fact("Speed", "not recorded");
  }
  // 13 for the heading above the route, then a gap that also holds the first graph's title.
  y += 13 + route_height + 24;

  // Speed and G-sensor from 10 s before to 10 s after.
  const double graph_height = 92;
  DrawGraph(cr, content.samples, {{"speed", kAxisColours[2], &GraphSample::speed_kmh}},
            "Speed, 10 s before and after the moment", "km/h", false, 10, {kMargin, y, kContentWidth, graph_height});
  y += graph_height + 26;
  // The axes are stored in reverse: X is a2, Y is a1 and Z is a0. With a least range of 0.5, a
  // quiet recording is drawn from -0.55 to 0.55.
  DrawGraph(cr, content.samples,
            {{"X", kAxisColours[0], &GraphSample::a2}, {"Y", kAxisColours[1], &GraphSample::a1},
             {"Z", kAxisColours[2], &GraphSample::a0}},
            "G-sensor, 10 s before and after the moment", "g", true, 0.5, {kMargin, y, kContentWidth, graph_height});
  y += graph_height + 10;

  // The originals' hashes.
  y += DrawText(cr, "Original recordings (SHA-256)", kMargin, y, 8.5, true) + 2;
  for (const auto& [name, hash] : content.originals) {
    y += DrawText(cr, name, kMargin, y, 8);
    y += DrawText(cr, hash, kMargin, y, 8, false, kContentWidth, kMonoFamilies) + 3;
  }
  // Placed from the bottom edge of the page, not from y, so it stays put whatever the number of
  // originals.
  DrawText(cr, "Made by " + content.made_by + ". Check the package with tarvix-verify or sha256sum -c SHA256SUMS.",
           kMargin, kPageHeight - kMargin - 10, 7, false, kContentWidth, kFontFamilies, kGrey);

  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so write errors can still turn up here. The status
  // is therefore read after it, and before the surface is destroyed.
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace tarvix
