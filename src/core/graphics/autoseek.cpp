#include "core/graphics/autoseek.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/graphics/colourdistance.h"

namespace corvale::core {

namespace {

// One pixel's difference is its colour distance / 7.65: 0 to 100 percent.
constexpr double kScale = 7.65;
// Pixels of a place compared before it may be given up: six columns and six rows.
constexpr std::int32_t kSettle = 6;
// Rows a place's running sums are bounded by at once.
constexpr std::int32_t kBlock = 8;

// The grid's colours column by column (the order a place is compared in), fourth byte cleared.
std::vector<std::uint32_t> ColumnMajor(const TBmpArray& grid) {
  const auto width = static_cast<std::size_t>(grid.width);
  const auto height = static_cast<std::size_t>(grid.height);
  std::vector<std::uint32_t> columns(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      columns[x * height + y] = grid.colourGrid[y * width + x] & 0x00FFFFFFu;
    }
  }
  return columns;
}

bool HasPixels(const TBmpArray& grid) {
  return grid.width > 0 && grid.height > 0 &&
         grid.colourGrid.size() >=
             static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
}

// The search works on integer distance sums, which vector instructions add quickly, and gives
// exactly the result of the double-precision running mean. A running sum of n pixel
// differences in double precision, divided by n, is within a relative (n + 1) x 2^-53 of the
// exact distance / (7.65 x n); so is the best mean of the integer distance of the best place.
// A place is decided here only when its integer distances prove the designed outcome with a
// margin wider than that: given up or no better, or better with no running mean above the best.
// Every other place is compared exactly as designed. The best mean itself is worked out in
// double precision only when such a comparison or the result needs it.
class Search {
 public:
  Search(const TBmpArray& background, const TBmpArray& button)
      : bw_(background.width),
        bh_(background.height),
        cw_(button.width),
        ch_(button.height),
        count_(static_cast<std::int64_t>(cw_) * ch_),
        settles_(cw_ > kSettle && ch_ > kSettle),
        background_(ColumnMajor(background)),
        button_(ColumnMajor(button)),
        pruneMin_(static_cast<std::size_t>(cw_) + 1) {
    for (std::size_t s = 0; s < differences_.size(); ++s) {
      differences_[s] = static_cast<double>(s) / kScale;
    }
    SetBounds();
  }

  AutoSeekResult Run(const AutoSeekProgress& progress) {
    AutoSeekResult result;
    const std::int32_t columns = bw_ - cw_;
    const std::int32_t rows = bh_ - ch_;
    int shown = 0;
    for (std::int32_t x = 0; x < columns; ++x) {
      for (std::int32_t y = 0; y < rows; ++y) {
        if (!Try(x, y)) continue;
        if (bestSum_ == 0) {
          result.left = x;
          result.top = y;
          result.bestMean = 0;
          result.exact = true;
          return result;
        }
      }
      // A single column is all the search there is: it is complete after it.
      const int percent =
          columns > 1 ? static_cast<int>(std::trunc(x / static_cast<double>(columns - 1) * 100))
                      : 100;
      if (percent > shown + 4) {
        shown = percent;
        if (progress) progress(percent);
      }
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
    for (std::int32_t k = 1; k <= cw_; ++k) {
      std::int64_t prune = AbandonMin(count_);
      const std::int32_t column = std::max(k, kSettle);
      if (settles_ && column < cw_) {
        prune = std::min(prune, AbandonMin(static_cast<std::int64_t>(column) * ch_ + kSettle + 1));
      }
      pruneMin_[static_cast<std::size_t>(k)] = prune;
    }
  }

  const std::uint32_t* ButtonColumn(std::int32_t i) const {
    return button_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ch_);
  }
  const std::uint32_t* BackgroundColumn(std::int32_t x, std::int32_t y) const {
    return background_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(bh_) +
           static_cast<std::size_t>(y);
  }

  // Tries the place at (x, y); true when it becomes the best (a distance of 0 ends the search).
  bool Try(std::int32_t x, std::int32_t y) {
    const ColumnScan scan =
        ScanColumns(ButtonColumn(0), static_cast<std::size_t>(ch_), BackgroundColumn(x, y),
                    static_cast<std::size_t>(bh_), static_cast<std::size_t>(ch_),
                    static_cast<std::size_t>(cw_), pruneMin_.data());
    if (scan.stopped || scan.sum >= pruneMin_[static_cast<std::size_t>(cw_)]) return false;
    const Verdict verdict = scan.sum == 0 ? Verdict::kKept : Classify(x, y);
    if (verdict == Verdict::kGivenUp) return false;
    if (scan.sum > 0 && !(verdict == Verdict::kKept && scan.sum <= KeepMax(count_))) {
      // Too close to tell: the designed comparison decides.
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
  // earlier), or neither.
  Verdict Classify(std::int32_t x, std::int32_t y) const {
    if (!settles_) return Verdict::kKept;
    // Per-pixel slopes of KeepMax and AbandonMin with the widest margin, a little wider still.
    const double margin = static_cast<double>(count_ + 16) * kUnit;
    const double keepSlope = kScale * bestLow_ * (1 - margin);
    const double abandonSlope = kScale * bestHigh_ * (1 + margin);
    bool sure = true;
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < cw_; ++i) {
      const std::uint32_t* a = ButtonColumn(i);
      const std::uint32_t* b = BackgroundColumn(x + i, y);
      const std::int64_t start = static_cast<std::int64_t>(i) * ch_;
      // Blocks of eight rows: the distance at a block's end bounds every running sum in it.
      for (std::int32_t r = 0; r < ch_; r += kBlock) {
        const std::int32_t end = std::min(r + kBlock, ch_);
        const auto block = static_cast<std::int64_t>(
            ColourDistanceSum(a + r, b + r, static_cast<std::size_t>(end - r)));
        if (i >= kSettle && end > kSettle) {
          const auto total = static_cast<double>(sum + block);
          if (total >= static_cast<double>(start + end) * abandonSlope) return Verdict::kGivenUp;
          const std::int32_t first = std::max(r, kSettle);
          if (sure && total > static_cast<double>(start + first + 1) * keepSlope) {
            std::int64_t running = sum;
            for (std::int32_t j = r; j < end; ++j) {
              running += ColourDistance(a[j], b[j]);
              if (j < kSettle) continue;
              const auto value = static_cast<double>(running);
              const auto n = static_cast<double>(start + j + 1);
              if (value >= n * abandonSlope) return Verdict::kGivenUp;
              if (value > n * keepSlope) sure = false;
            }
          }
        }
        sum += block;
      }
    }
    return sure ? Verdict::kKept : Verdict::kUnsure;
  }

  // The best mean as the designed search holds it: 100 before any place, else the double-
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

  // The place compared as designed: running sum and count in double precision, pixel by pixel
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
  std::vector<std::uint32_t> background_;
  std::vector<std::uint32_t> button_;
  std::array<double, 766> differences_;  // distance / 7.65 for every distance
  std::vector<std::int64_t> pruneMin_;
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
  return Search(background, button).Run(progress);
}

}  // namespace corvale::core
