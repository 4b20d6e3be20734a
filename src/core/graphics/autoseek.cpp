#include "core/graphics/autoseek.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/graphics/autoseek_exact.h"
#include "core/graphics/colourdistance.h"

namespace corvale::core {

namespace {

// One pixel's difference is its colour distance / 7.65: 0 to 100 percent.
constexpr double kScale = 7.65;
// Pixels of a place compared before it may be given up: six columns and six rows.
constexpr std::int32_t kSettle = 6;
// Columns after the first six in which a place is checked every few rows: where places that
// come close to the best are mostly given up.
constexpr std::int32_t kFineColumns = 4;
// Background columns made ready for the search at a time.
constexpr std::int32_t kColumnsAtOnce = 32;
// Rows of a column whose running distances are summed in 32 bits.
constexpr std::int32_t kRunningRows = 1 << 21;
// Places whose floors are worked out together, down a column.
constexpr std::int32_t kGroup = 8;
// Largest button (in pixels) whose colour sums stay within 31 bits: 4 x 255 per pixel.
constexpr std::int64_t kFloorPixels = (std::int64_t{1} << 31) / 1020 - 1;

// Columns first to last - 1 of the grid, column by column (the order a place is compared in),
// fourth byte cleared, into columns.
void ToColumns(const TBmpArray& grid, std::size_t first, std::size_t last, std::uint32_t* columns) {
  TransposeColumns(grid.colourGrid.data(), static_cast<std::size_t>(grid.width),
                   static_cast<std::size_t>(grid.height), first, last, columns);
}

// The whole grid column by column.
std::vector<std::uint32_t> ColumnMajor(const TBmpArray& grid) {
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(grid.width) *
                                     static_cast<std::size_t>(grid.height));
  ToColumns(grid, 0, static_cast<std::size_t>(grid.width), columns.data());
  return columns;
}

// Shows the progress once the places of column x are done, when it has risen by more than 4.
void ShowProgress(std::int32_t x, std::int32_t columns, int& shown,
                  const AutoSeekProgress& progress) {
  // A single column is all the search there is: it is complete after it.
  const int percent =
      columns > 1 ? static_cast<int>(std::trunc(x / static_cast<double>(columns - 1) * 100)) : 100;
  if (percent > shown + 4) {
    shown = percent;
    if (progress) progress(percent);
  }
}

// The colour sums the floor needs: the button's per column, and the window sums of the last cw
// background columns, kept in a ring.
template <typename Sums>
struct FloorSums {
  std::vector<Sums> button;
  std::vector<Sums> windows;       // cw columns of window sums, a slot each
  std::vector<const Sums*> place;  // the window sums of the place's columns, in order
};

bool HasPixels(const TBmpArray& grid) {
  return grid.width > 0 && grid.height > 0 &&
         grid.colourGrid.size() >=
             static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
}

// The search works on integer distance sums, which vector instructions add quickly, and gives
// exactly the result of the double-precision running mean. A running sum of n pixel
// differences in double precision, divided by n, is within a relative (n + 1) x 2^-53 of the
// exact distance / (7.65 x n); so is the best mean of the integer distance of the best place.
// A place is decided here only when its integer distances prove the double-precision outcome with a
// margin wider than that: given up or no better, or better with no running mean above the best.
// Every other place is compared exactly in double precision. The best mean itself is worked out in
// double precision only when such a comparison or the result needs it.
// Before its pixels, a place's colour sums are compared, eight places at a time: per column and
// channel, the difference of the sums is never more than the sum of the differences, so a
// place whose floor already reaches a limit would also be given up (or not win) by its pixels.
class Search {
 public:
  Search(const TBmpArray& background, const TBmpArray& button)
      : bw_(background.width),
        bh_(background.height),
        cw_(button.width),
        ch_(button.height),
        count_(static_cast<std::int64_t>(cw_) * ch_),
        settles_(cw_ > kSettle && ch_ > kSettle),
        source_(background),
        // Filled column by column as the search reaches them (it may end early).
        background_(
            new std::uint32_t[static_cast<std::size_t>(bw_) * static_cast<std::size_t>(bh_)]),
        button_(ColumnMajor(button)),
        pruneMin_(static_cast<std::size_t>(cw_) + 1),
        // The floor's lanes and total stay within 31 bits, and its window sums take no more
        // memory than twice the background's grid.
        floored_(bh_ > ch_ && count_ <= kFloorPixels &&
                 std::int64_t{cw_} * (bh_ - ch_ + kGroup) * 16 <= std::int64_t{bw_} * bh_ * 8),
        floorColumns_(static_cast<std::size_t>(cw_)),
        compact_(static_cast<std::size_t>(ch_) <= kCompactWindow),
        fineEnd_(settles_ ? std::min(cw_, kSettle + kFineColumns) : kSettle) {
    if (fineEnd_ > kSettle) {
      const auto runs = (static_cast<std::size_t>(ch_) + kScanRun - 1) / kScanRun;
      withinMin_.resize(static_cast<std::size_t>(fineEnd_ - kSettle) * runs);
    }
    distances_.resize(static_cast<std::size_t>(ch_));
    columnSums_.resize(static_cast<std::size_t>(cw_));
    limits_.sums = columnSums_.data();
    limits_.afterColumn = pruneMin_.data();
    limits_.withinColumn = withinMin_.data();
    limits_.fineFirst = static_cast<std::size_t>(kSettle);
    limits_.fineEnd = static_cast<std::size_t>(std::max(fineEnd_, kSettle));
    for (std::size_t s = 0; s < differences_.size(); ++s) {
      differences_[s] = static_cast<double>(s) / kScale;
    }
    if (floored_) compact_ ? StartFloor(narrow_) : StartFloor(wide_);
    SetBounds();
  }

  AutoSeekResult Run(const AutoSeekProgress& progress) {
    AutoSeekResult result;
    const std::int32_t columns = bw_ - cw_;
    const std::int32_t rows = bh_ - ch_;
    int shown = 0;
    for (std::int32_t x = 0; x < columns; ++x) {
      ReadyColumns(x + cw_);
      if (floored_) compact_ ? PrepareFloor(narrow_, x) : PrepareFloor(wide_, x);
      for (std::int32_t y = 0; y < rows; y += kGroup) {
        const std::int32_t places = std::min(kGroup, rows - y);
        const unsigned given = !floored_  ? 0u
                               : compact_ ? GroupFloors(narrow_, y, places)
                                          : GroupFloors(wide_, y, places);
        // The places left to try, lowest first.
        const unsigned all = (1u << places) - 1;
        unsigned todo = all & ~given;
        while (todo != 0) {
          const auto l = static_cast<std::int32_t>(std::countr_zero(todo));
          todo &= todo - 1;
          if (!Try(x, y + l)) continue;
          if (bestSum_ == 0) {
            result.left = x;
            result.top = y + l;
            result.bestMean = 0;
            result.exact = true;
            return result;
          }
          // The floors of the rest of the group were held against the best before: all of them
          // are held against the new one.
          const std::int32_t next = y + l + 1, rest = places - l - 1;
          todo = rest == 0 || !floored_ ? all & ~((2u << l) - 1)
                 : compact_             ? (~GroupFloors(narrow_, next, rest) << (l + 1)) & all
                                        : (~GroupFloors(wide_, next, rest) << (l + 1)) & all;
        }
      }
      ShowProgress(x, columns, shown, progress);
    }
    result.left = bestX_;
    result.top = bestY_;
    result.bestMean = BestMean();
    return result;
  }

 private:
  static constexpr double kUnit = 1.0 / 4503599627370496.0;  // 2^-52, twice the rounding unit

  // Distances from which the running mean of the first n pixels surely exceeds the best mean
  // (AbandonMin) or surely stays below it (up to KeepMax).
  std::int64_t AbandonMin(std::int64_t n) const {
    const double margin = static_cast<double>(n + 8) * kUnit;
    return static_cast<std::int64_t>(
        std::ceil(kScale * static_cast<double>(n) * bestHigh_ * (1 + margin)));
  }
  std::int64_t KeepMax(std::int64_t n) const {
    const double margin = static_cast<double>(n + 8) * kUnit;
    return static_cast<std::int64_t>(
        std::floor(kScale * static_cast<double>(n) * bestLow_ * (1 - margin)));
  }

  // Bounds of the best mean, and pruneMin_[k]: a distance after k columns from which the place
  // can no longer win, as a running mean ahead (after six columns and rows) or the whole mean
  // surely exceeds the best.
  void SetBounds() {
    if (haveBestMean_) {
      bestLow_ = bestHigh_ = bestMean_;
    } else {
      const double mean = static_cast<double>(bestSum_) / (kScale * static_cast<double>(count_));
      const double margin = static_cast<double>(count_ + 16) * kUnit;
      bestLow_ = mean * (1 - margin);
      bestHigh_ = mean * (1 + margin);
    }
    const std::int64_t whole = AbandonMin(count_);
    for (std::int32_t k = 1; k <= cw_; ++k) {
      // The first running mean checked at or after k whole columns: the last pixel of column
      // k - 1, or row six of column six.
      std::int64_t prune = whole;
      if (settles_ && k > kSettle) {
        prune = std::min(prune, AbandonMin(static_cast<std::int64_t>(k) * ch_));
      } else if (settles_) {
        prune = std::min(prune, AbandonMin(static_cast<std::int64_t>(kSettle) * ch_ + kSettle + 1));
      }
      pruneMin_[static_cast<std::size_t>(k)] = prune;
    }
    // Within the fine columns: the running mean at the end of each run of rows.
    std::size_t at = 0;
    for (std::int32_t i = kSettle; i < fineEnd_; ++i) {
      for (std::int32_t r = 0; r < ch_; r += static_cast<std::int32_t>(kScanRun)) {
        const std::int32_t end = std::min(r + static_cast<std::int32_t>(kScanRun), ch_);
        withinMin_[at++] = std::min(whole, AbandonMin(static_cast<std::int64_t>(i) * ch_ + end));
      }
    }
  }

  const std::uint32_t* ButtonColumn(std::int32_t i) const {
    return button_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ch_);
  }
  const std::uint32_t* BackgroundColumn(std::int32_t x, std::int32_t y) const {
    return background_.get() + static_cast<std::size_t>(x) * static_cast<std::size_t>(bh_) +
           static_cast<std::size_t>(y);
  }

  // Fills the background's columns up to (not including) last, a few more at a time.
  void ReadyColumns(std::int32_t last) {
    if (last <= columnsReady_) return;
    const std::int32_t upTo = std::min(bw_, std::max(last, columnsReady_ + kColumnsAtOnce));
    ToColumns(source_, static_cast<std::size_t>(columnsReady_), static_cast<std::size_t>(upTo),
              background_.get());
    columnsReady_ = upTo;
  }

  std::size_t Rows() const { return static_cast<std::size_t>(bh_ - ch_); }
  // A column's window sums, with room for a whole group past the last place.
  std::size_t Slot() const { return Rows() + static_cast<std::size_t>(kGroup); }

  template <typename Sums>
  void StartFloor(FloorSums<Sums>& floor) const {
    const auto columns = static_cast<std::size_t>(cw_);
    floor.button.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) {
      WindowSums(ButtonColumn(static_cast<std::int32_t>(i)), static_cast<std::size_t>(ch_), 1,
                 &floor.button[i]);
    }
    floor.windows.resize(columns * Slot());
    floor.place.resize(columns);
  }

  // The background's window sums of the columns the places of column x cover, kept for the
  // last cw columns: one new column per step.
  template <typename Sums>
  void PrepareFloor(FloorSums<Sums>& floor, std::int32_t x) const {
    const auto columns = static_cast<std::size_t>(cw_);
    const std::size_t slot = Slot();
    for (std::int32_t c = x == 0 ? 0 : x + cw_ - 1; c < x + cw_; ++c) {
      WindowSums(BackgroundColumn(c, 0), static_cast<std::size_t>(ch_), Rows(),
                 floor.windows.data() + static_cast<std::size_t>(c) % columns * slot);
    }
    std::size_t ring = static_cast<std::size_t>(x) % columns;
    for (std::size_t i = 0; i < columns; ++i, ring = ring + 1 == columns ? 0 : ring + 1) {
      floor.place[i] = floor.windows.data() + ring * slot;
    }
  }

  // The places y to y + places - 1 of the column whose floors already reach a limit.
  template <typename Sums>
  unsigned GroupFloors(const FloorSums<Sums>& floor, std::int32_t y, std::int32_t places) const {
    return FloorsReach(floor.button.data(), floor.place.data(), static_cast<std::size_t>(y),
                       static_cast<std::size_t>(places), floorColumns_, pruneMin_.data());
  }

  // Tries the place at (x, y); true when it becomes the best (a distance of 0 ends the search).
  bool Try(std::int32_t x, std::int32_t y) {
    const ColumnScan scan =
        ScanColumns(ButtonColumn(0), static_cast<std::size_t>(ch_), BackgroundColumn(x, y),
                    static_cast<std::size_t>(bh_), static_cast<std::size_t>(ch_),
                    static_cast<std::size_t>(cw_), limits_);
    if (scan.stopped || scan.sum >= pruneMin_[static_cast<std::size_t>(cw_)]) return false;
    const Verdict verdict = scan.sum == 0 ? Verdict::kKept : Classify(x, y);
    if (verdict == Verdict::kGivenUp) return false;
    if (scan.sum > 0 && !(verdict == Verdict::kKept && scan.sum <= KeepMax(count_))) {
      // Too close to tell: the double-precision comparison decides.
      const double best = BestMean();
      double mean = 0;
      if (!Exactly(x, y, best, mean)) return false;
      Take(x, y, scan.sum);
      haveBestMean_ = true;
      bestMean_ = mean;
    } else {
      Take(x, y, scan.sum);
    }
    SetBounds();
    return true;
  }

  void Take(std::int32_t x, std::int32_t y, std::int64_t sum) {
    bestX_ = x;
    bestY_ = y;
    bestSum_ = sum;
    haveBestMean_ = false;
  }

  enum class Verdict { kKept, kGivenUp, kUnsure };

  // Whether the running means of the place (after the first six columns and rows) all surely
  // stay at or below the best, or one surely exceeds it (the place is then given up there or
  // earlier), or neither. Follows a whole scan of the place.
  Verdict Classify(std::int32_t x, std::int32_t y) {
    if (!settles_) return Verdict::kKept;
    // A column's running distances must stay within 31 bits; taller buttons are compared the
    // plain way.
    if (ch_ > kRunningRows) return Verdict::kUnsure;
    // Per-pixel slopes of KeepMax and AbandonMin with the widest margin, a little wider still.
    const double margin = static_cast<double>(count_ + 16) * kUnit;
    const double keepSlope = kScale * bestLow_ * (1 - margin);
    const double abandonSlope = kScale * bestHigh_ * (1 + margin);
    const auto height = static_cast<std::size_t>(ch_);
    std::int32_t* d = distances_.data();  // running distances down the column
    bool sure = true;
    for (std::int32_t i = kSettle; i < cw_; ++i) {
      // The sums after each column are the scan's, just before.
      const std::int64_t sum = columnSums_[static_cast<std::size_t>(i - 1)];
      const std::int64_t start = static_cast<std::int64_t>(i) * ch_;
      // No running sum in the column exceeds its end's; no checked pixel count is below row
      // six's. A column whose end stays under the line there needs no closer look.
      const auto columnEnd = static_cast<double>(columnSums_[static_cast<std::size_t>(i)]);
      const auto firstChecked = static_cast<double>(start + kSettle + 1);
      if (sure ? columnEnd <= firstChecked * keepSlope : columnEnd < firstChecked * abandonSlope) {
        continue;
      }
      RunningDistances(ButtonColumn(i), BackgroundColumn(x + i, y), height, d);
      // Every running mean from row six on, pixel by pixel.
      const LineCheck check = CheckLines(d, static_cast<std::size_t>(kSettle), height, sum,
                                         start + 1, keepSlope, abandonSlope);
      if (check.over) return Verdict::kGivenUp;
      if (check.above) sure = false;
    }
    return sure ? Verdict::kKept : Verdict::kUnsure;
  }

  // The best mean as the plain search holds it: 100 before any place, else the double-
  // precision mean of the best place.
  double BestMean() {
    if (!haveBestMean_) {
      double mean = 100.0;
      if (bestSum_ >= 0) Exactly(bestX_, bestY_, std::numeric_limits<double>::infinity(), mean);
      bestMean_ = mean;
      haveBestMean_ = true;
    }
    return bestMean_;
  }

  // The place compared the plain way: running sum and count in double precision, pixel by pixel
  // and column by column, given up when its running mean exceeds the best.
  bool Exactly(std::int32_t x, std::int32_t y, double best, double& mean) const {
    // The division is only carried out where the running mean may exceed the best.
    const double nearBest = best * (1 - 1e-12);
    double sum = 0, count = 0;
    for (std::int32_t i = 0; i < cw_; ++i) {
      const std::uint32_t* a = ButtonColumn(i);
      const std::uint32_t* b = BackgroundColumn(x + i, y);
      for (std::int32_t j = 0; j < ch_; ++j) {
        sum += differences_[static_cast<std::size_t>(ColourDistance(a[j], b[j]))];
        count += 1;
        if (i > kSettle - 1 && j > kSettle - 1 && sum > nearBest * count && sum / count > best) {
          return false;
        }
      }
    }
    mean = sum / count;
    return mean == 0 || mean < best;
  }

  std::int32_t bw_, bh_, cw_, ch_;
  std::int64_t count_;
  bool settles_;
  const TBmpArray& source_;
  std::unique_ptr<std::uint32_t[]> background_;
  std::int32_t columnsReady_ = 0;  // columns of background_ filled so far
  std::vector<std::uint32_t> button_;
  std::array<double, 766> differences_;  // distance / 7.65 for every distance
  std::vector<std::int64_t> pruneMin_;
  bool floored_;
  std::size_t floorColumns_;
  bool compact_;  // the button is short enough for 16-bit colour sums
  FloorSums<ChannelSums> wide_;
  FloorSums<CompactSums> narrow_;
  std::vector<std::int32_t> distances_;   // one column's running distances
  std::vector<std::int64_t> columnSums_;  // the last scan's sums after each column
  // The columns checked within, six up to fineEnd_, and their limits run by run.
  std::int32_t fineEnd_;
  std::vector<std::int64_t> withinMin_;
  ScanLimits limits_;
  // The best place so far; bestSum_ -1 before any (the best mean is then 100).
  std::int32_t bestX_ = 0;
  std::int32_t bestY_ = 0;
  std::int64_t bestSum_ = -1;
  bool haveBestMean_ = true;
  double bestMean_ = 100.0;
  double bestLow_ = 100.0;
  double bestHigh_ = 100.0;
};

}  // namespace

AutoSeekResult AutoSeekSearch(const TBmpArray& background, const TBmpArray& button,
                              const AutoSeekProgress& progress) {
  // No column of places: the button stays at 0, 0. (With columns but no rows the progress
  // still runs through the columns.)
  if (!HasPixels(background) || !HasPixels(button) || background.width - button.width <= 0) {
    return {};
  }
  // The search would end at the first exact place: the columns before it are only shown.
  const ExactPlace exact = FindFirstExactPlace(background, button);
  if (exact.outcome == ExactPlace::Outcome::kFound) {
    int shown = 0;
    for (std::int32_t x = 0; x < exact.left; ++x) {
      ShowProgress(x, background.width - button.width, shown, progress);
    }
    return {exact.left, exact.top, 0, true};
  }
  return Search(background, button).Run(progress);
}

}  // namespace corvale::core
