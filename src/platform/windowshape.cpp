#include "platform/windowshape.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/windowshape_internal.h"

namespace corvale::platform {
namespace {

using core::RegionRun;

// Builds the window's rectangles row after row, growing a band instead when a row repeats the
// one above: QRegion's own y-x banded form, so the list goes to QRegion as it is.
class BandBuilder {
 public:
  BandBuilder(std::int32_t width, detail::RectBands& rects) : width_(width), rects_(rects) {}

  // Row y from the runs at run (those of row y, in string order); returns the first run
  // after them.
  const RegionRun* Row(int y, const RegionRun* run, const RegionRun* end) {
    const std::size_t rowStart = rects_.size();
    const RegionRun* next = SortedRow(y, run, end);
    if (next == nullptr) {
      rects_.Shrink(rowStart);
      next = ToggledRow(y, run, end);
    }
    rects_.EndRow(y, rowStart);
    return next;
  }

 private:
  // The common row: runs left to right inside the picture, none overlapping another. The
  // window is then the gaps between them (touching runs leave no gap, as exclusive-or joins
  // them). Null as soon as a run overlaps one before it or reaches outside the picture.
  const RegionRun* SortedRow(int y, const RegionRun* run, const RegionRun* end) {
    const std::int32_t width = width_;
    std::int32_t start = 0;
    QRect* out = rects_.End();  // kept in a register: the hot loop of the whole shape
    for (; run != end && run->row == y; ++run) {
      const std::int32_t from = run->first;
      const std::int32_t to = run->end;
      if (from < start || to > width) return nullptr;
      if (from >= to) continue;  // an empty run toggles nothing
      if (from > start) std::construct_at(out++, QPoint(start, y), QPoint(from - 1, y));
      start = to;
    }
    if (start < width) std::construct_at(out++, QPoint(start, y), QPoint(width - 1, y));
    rects_.SetEnd(out);
    return run;
  }

  // Any row: a pixel belongs to the window when an odd number of boundaries lie at or left of
  // it, counting the rectangle's edges 0 and width and both ends of every run. Equal
  // boundaries cancel; what is left pairs up into the window's intervals.
  const RegionRun* ToggledRow(int y, const RegionRun* run, const RegionRun* end) {
    bounds_.clear();
    bounds_.push_back(0);
    for (; run != end && run->row == y; ++run) {
      const std::int32_t from = std::clamp(run->first, 0, width_);
      const std::int32_t to = std::clamp(run->end, 0, width_);
      if (from >= to) continue;
      bounds_.push_back(from);
      bounds_.push_back(to);
    }
    bounds_.push_back(width_);
    std::sort(bounds_.begin(), bounds_.end());
    kept_.clear();
    for (const std::int32_t b : bounds_) {
      if (!kept_.empty() && kept_.back() == b) {
        kept_.pop_back();
      } else {
        kept_.push_back(b);
      }
    }
    for (std::size_t i = 0; i + 1 < kept_.size(); i += 2) {
      rects_.Append(kept_[i], kept_[i + 1] - 1, y);
    }
    return run;
  }

  std::int32_t width_;
  detail::RectBands& rects_;
  std::vector<std::int32_t> bounds_;
  std::vector<std::int32_t> kept_;
};

// Builds every row from runs in row order. False when a run goes back to an earlier row.
bool BuildInRowOrder(const RegionRun* run, const RegionRun* end, const core::RegionShape& shape,
                     detail::RectBands& rects) {
  BandBuilder builder(shape.width, rects);
  while (run != end && run->row < 0) ++run;  // rows above the picture
  for (int y = 0; y < shape.height; ++y) {
    run = builder.Row(y, run, end);
    if (run != end && run->row < y) return false;
  }
  // Only rows below the picture may follow.
  return std::all_of(run, end, [&](const RegionRun& r) { return r.row >= shape.height; });
}

// The runs of the rows inside the picture, in row order, each row's runs in string order.
std::vector<RegionRun> InRowOrder(const std::vector<RegionRun>& runs, int height) {
  std::vector<std::size_t> rowStart(static_cast<std::size_t>(height) + 1, 0);
  for (const RegionRun& run : runs) {
    if (run.row >= 0 && run.row < height) ++rowStart[static_cast<std::size_t>(run.row) + 1];
  }
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    rowStart[y + 1] += rowStart[y];
  }
  std::vector<RegionRun> ordered(rowStart.back());
  for (const RegionRun& run : runs) {
    if (run.row >= 0 && run.row < height) {
      ordered[rowStart[static_cast<std::size_t>(run.row)]++] = run;
    }
  }
  return ordered;
}

// Calls use(rectangles, count) with the shape's rectangles.
template <typename Use>
void WithShapeRectangles(const core::RegionShape& shape, Use use) {
  if (!shape.valid || shape.width <= 0 || shape.height <= 0) return use(nullptr, 0);
  const std::vector<RegionRun>& runs = shape.runs;
  detail::RectBands rects(runs.size() + static_cast<std::size_t>(shape.height));
  if (!BuildInRowOrder(runs.data(), runs.data() + runs.size(), shape, rects)) {
    // Region strings list their rows top to bottom; one that goes back to an earlier row is
    // put in row order first.
    rects.Shrink(0);
    const std::vector<RegionRun> ordered = InRowOrder(runs, shape.height);
    BuildInRowOrder(ordered.data(), ordered.data() + ordered.size(), shape, rects);
  }
  use(rects.data(), rects.size());
}

}  // namespace

std::vector<QRect> ShapeRectangles(const core::RegionShape& shape) {
  std::vector<QRect> result;
  WithShapeRectangles(
      shape, [&](const QRect* rects, std::size_t count) { result.assign(rects, rects + count); });
  return result;
}

QRegion RegionFromShape(const core::RegionShape& shape) {
  QRegion region;
  WithShapeRectangles(shape, [&](const QRect* rects, std::size_t count) {
    if (count > 0) region.setRects(rects, static_cast<int>(count));
  });
  return region;
}

}  // namespace corvale::platform
