/*
 * Maps samples to pixel columns and rows and thins each axis to at most four points per column.
 * The outline is built once per track by feeding samples in order through one reducer per axis.
 * GSensorGraphGeometry then copies its lines and adds the marker for the current sample, so moving
 * the marker does not go through the samples again.
 */
#include "telemetry/gsensor_graph.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

namespace {

constexpr double kGPerCount = 0.0039;
constexpr double kCountsPerPixel = 13;

}  // namespace

int GraphX(std::int64_t j, std::int64_t n) {
  const double step = static_cast<double>(kGSensorGraphWidth) / static_cast<double>(n);
  // For n = 1100 a step is 0.5, so j = 3 gives trunc(1.5 + 0.5) + 1 = 3. The last sample would
  // land on 551 and is pulled back to 550.
  const double x = std::trunc(static_cast<double>(j) * step + 0.5) + 1;
  return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(kGSensorGraphWidth)));
}

std::int64_t SampleAtGraphX(int x, std::int64_t n) {
  if (n <= 0) return 0;
  // For n = 1100, x = 3 gives 2 * 1100 / 550 = 4, and GraphX puts sample 4 back at 3.
  const double j = std::round(static_cast<double>(x - 1) * static_cast<double>(n) / kGSensorGraphWidth);
  return static_cast<std::int64_t>(std::clamp(j, 0.0, static_cast<double>(n - 1)));
}

int GraphY(double g, int base_line) {
  const double y = std::trunc(g / kGPerCount / kCountsPerPixel + base_line);
  if (std::isnan(y)) return base_line;
  return static_cast<int>(std::clamp(y, 0.0, static_cast<double>(kGSensorGraphHeight - 1)));
}

// The shifts make the result jump at the range edges: 139 gives 142, but 140 stays 140.
int MarkerX(int sample_x, bool media_ended) {
  if (media_ended) return kMarkerXAtEnd;
  if (sample_x < 20) return 0;
  if (sample_x < 60) return sample_x - 15;
  if (sample_x < 100) return sample_x + 10;
  if (sample_x < 140) return sample_x + 3;
  if (sample_x > 500) return sample_x + 2;
  return sample_x;
}

namespace {

// The samples of one axis that fall in one column, gathered until the column is complete.
class ColumnReducer {
 public:
  explicit ColumnReducer(std::vector<GraphPoint>* line) : line_(line) {}

  void Add(int x, int y) {
    // A change of x closes the column, so samples must come with x never decreasing or one column
    // would be split.
    if (count_ > 0 && x != x_) Flush();
    if (count_ < kKeptWhole) kept_[count_] = y;
    // The strict comparisons keep the first of equal extremes. Rows 10, 30, 5, 20, 12 leave 10,
    // 30, 5, 12.
    if (count_ == 0 || y < low_) {
      low_ = y;
      low_at_ = count_;
    }
    if (count_ == 0 || y > high_) {
      high_ = y;
      high_at_ = count_;
    }
    x_ = x;
    last_ = y;
    ++count_;
  }

  void Flush() {
    if (count_ == 0) return;
    if (count_ <= kKeptWhole) {
      for (int i = 0; i < count_; ++i) line_->push_back({x_, kept_[i]});
    } else {
      // First, the two extremes in the order they came (unless they are the first or the last), last.
      line_->push_back({x_, kept_[0]});
      const int earlier = std::min(low_at_, high_at_);
      const int later = std::max(low_at_, high_at_);
      if (earlier > 0 && earlier < count_ - 1) line_->push_back({x_, YAt(earlier)});
      if (later != earlier && later > 0 && later < count_ - 1) line_->push_back({x_, YAt(later)});
      line_->push_back({x_, last_});
    }
    count_ = 0;
  }

 private:
  static constexpr int kKeptWhole = 4;

  // Valid only for the index of one of the two extremes; other rows past the first four are not
  // kept.
  int YAt(int i) const { return i == low_at_ ? low_ : high_; }

  std::vector<GraphPoint>* line_;
  int x_ = 0;
  int count_ = 0;
  int kept_[kKeptWhole] = {};
  int low_ = 0;
  int high_ = 0;
  int low_at_ = 0;
  int high_at_ = 0;
  int last_ = 0;
};

}  // namespace

GSensorGraphOutline::GSensorGraphOutline(const std::vector<GSensorRecord>& samples)
    : sample_count_(static_cast<std::int64_t>(samples.size())) {
  // Columns 0 to 550 hold at most four points each, plus the starting point: 100,000 samples
  // reserve 2,205.
  const std::size_t most_points = std::min<std::size_t>(samples.size(), 4 * (kGSensorGraphWidth + 1)) + 1;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    lines_[axis].reserve(most_points);
    lines_[axis].push_back({0, kGSensorBaseLines[axis]});
  }
  ColumnReducer columns[3] = {ColumnReducer(&lines_[0]), ColumnReducer(&lines_[1]), ColumnReducer(&lines_[2])};
  const std::int64_t n = sample_count_;
  for (std::int64_t j = 0; j < n; ++j) {
    const GSensorRecord& sample = samples[static_cast<std::size_t>(j)];
    const int x = GraphX(j, n);
    columns[0].Add(x, GraphY(sample.a0, kGSensorBaseLines[0]));
    columns[1].Add(x, GraphY(sample.a1, kGSensorBaseLines[1]));
    columns[2].Add(x, GraphY(sample.a2, kGSensorBaseLines[2]));
  }
  // No later sample closes the last column, so its points would be lost without this.
  for (auto& column : columns) column.Flush();
}

std::optional<GSensorGraph> GSensorGraphGeometry(const GSensorGraphOutline& outline, std::int32_t index,
                                                 bool media_ended) {
  if (outline.SampleCount() < 1) return std::nullopt;
  const std::int64_t k = std::max<std::int32_t>(index, 0);
  GSensorGraph graph;
  graph.lines = outline.Lines();
  int sample_x = 0;
  // An index past the last sample leaves sample_x at 0 and marker_index empty, so the marker
  // stands at the left edge unless the media has ended.
  if (k < outline.SampleCount()) {
    sample_x = GraphX(k, outline.SampleCount());
    graph.marker_index = static_cast<std::int32_t>(k);
  }
  graph.marker_x = MarkerX(sample_x, media_ended);
  return graph;
}

std::optional<GSensorGraph> GSensorGraphGeometry(const std::vector<GSensorRecord>& samples, std::int32_t index,
                                                 bool media_ended) {
  return GSensorGraphGeometry(GSensorGraphOutline(samples), index, media_ended);
}

}  // namespace tarvix
