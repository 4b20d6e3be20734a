#include "core/graphics/scaling.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/imageblock.h"

namespace corvale::core {

namespace {

// Channel averages to the nearest integer, halves to even, in integer arithmetic.
std::uint32_t RoundedAverage(std::uint64_t sum, std::uint64_t count) {
  const std::uint64_t quotient = sum / count;
  const std::uint64_t twiceRest = (sum % count) * 2;
  const bool up = twiceRest > count || (twiceRest == count && (quotient & 1) != 0);
  return static_cast<std::uint32_t>(quotient + (up ? 1 : 0));
}

bool SizeAllowed(std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 && static_cast<std::int64_t>(width) * height * 4 <= kMaxFrameBytes;
}

// The cases with nothing to scale: a size out of range or an empty source give a blank picture
// (or none), the same size gives a copy. False when the source must be scaled.
bool SettledWithoutScaling(const Bitmap& source, Bitmap& target, std::int32_t targetWidth,
                           std::int32_t targetHeight) {
  if (!SizeAllowed(targetWidth, targetHeight) || source.Empty()) {
    target = SizeAllowed(targetWidth, targetHeight) ? Bitmap(targetWidth, targetHeight) : Bitmap();
    return true;
  }
  if (source.width == targetWidth && source.height == targetHeight) {
    target = source;
    return true;
  }
  return false;
}

// The source columns (or rows) each target column (or row) averages, with their weights:
// position p takes count[p] of them from first[p], weights at weights[p * stride].
struct Spans {
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> count;
  std::vector<bool> whole;  // every weight is 1
  std::vector<double> weights;
  std::size_t stride = 0;
};

Spans SourceSpans(std::int32_t targetSize, double scale, std::int32_t sourceSize) {
  Spans spans;
  spans.stride = static_cast<std::size_t>(std::ceil(scale)) + 2;
  const auto size = static_cast<std::size_t>(targetSize);
  spans.first.resize(size);
  spans.count.resize(size);
  spans.whole.resize(size);
  spans.weights.resize(size * spans.stride);
  for (std::int32_t p = 0; p < targetSize; ++p) {
    const double start = std::max((p - 1) * scale, 0.0);
    const double end = std::min(p * scale, static_cast<double>(sourceSize - 1));
    const auto first = static_cast<std::int32_t>(std::trunc(start));
    const auto last = static_cast<std::int32_t>(std::ceil(end));
    const auto at = static_cast<std::size_t>(p);
    spans.first[at] = first;
    spans.count[at] = 0;
    spans.whole[at] = true;
    for (std::int32_t i = first; i <= last; ++i) {
      double weight = 1;
      if (i < start) {
        weight = 1 - (start - i);
      } else if (i > end) {
        weight = 1 - (i - end);
      }
      spans.weights[at * spans.stride + static_cast<std::size_t>(spans.count[at]++)] = weight;
      if (weight != 1) spans.whole[at] = false;
    }
  }
  return spans;
}

// Up to this many pixels are summed with red and blue 16 bits apart in one 32-bit word.
constexpr std::size_t kPackedMax = 257;

// Integer quotients of channel sums (below 2^16) by a pixel count up to kPackedMax, by a
// multiplication: with m = ceil(2^32 / d) the error stays below 2^-16, far less than 1 / d.
class Divider {
 public:
  void Use(std::uint32_t divisor) {
    if (divisor == divisor_) return;
    divisor_ = divisor;
    multiplier_ = ((std::uint64_t{1} << 32) + divisor - 1) / divisor;
  }
  std::uint32_t Quotient(std::uint64_t sum) const {
    return static_cast<std::uint32_t>((sum * multiplier_) >> 32);
  }

 private:
  std::uint32_t divisor_ = 0;
  std::uint64_t multiplier_ = 0;
};

std::uint32_t ChannelOf(double sum, double weights) {
  const double value = weights > 0 ? std::clamp(sum / weights, 0.0, 255.0) : 0.0;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t AverageColor(const Bitmap& picture, std::int32_t left, std::int32_t top,
                           std::int32_t height, std::int32_t width) {
  const std::int64_t x0 = std::max<std::int64_t>(left, 1);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{left} + width, picture.width - 1);
  const std::int64_t y0 = std::max<std::int64_t>(top, 1);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{top} + height, picture.height - 1);
  if (x0 > x1 || y0 > y1) return 0;
  std::uint64_t red = 0, green = 0, blue = 0;
  for (std::int64_t y = y0; y <= y1; ++y) {
    for (std::int64_t x = x0; x <= x1; ++x) {
      const std::uint32_t pixel =
          picture.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      red += (pixel >> 16) & 0xFF;
      green += (pixel >> 8) & 0xFF;
      blue += pixel & 0xFF;
    }
  }
  const auto count = static_cast<std::uint64_t>((x1 - x0 + 1) * (y1 - y0 + 1));
  return RoundedAverage(red, count) | RoundedAverage(green, count) << 8 |
         RoundedAverage(blue, count) << 16;
}

bool Scaler::FromCache(Bitmap& target, std::int32_t width, std::int32_t height,
                       bool sourceIsNew) const {
  if (sourceIsNew || width != cachedWidth_ || height != cachedHeight_ || cachedWidth_ == 0) {
    return false;
  }
  target = cached_;
  return true;
}

void Scaler::ScaleFast(const Bitmap& source, Bitmap& target, std::int32_t targetWidth,
                       bool sourceIsNew, std::int32_t targetHeight) {
  if (FromCache(target, targetWidth, targetHeight, sourceIsNew)) return;
  if (SettledWithoutScaling(source, target, targetWidth, targetHeight)) return;
  const double sx = static_cast<double>(source.width) / targetWidth;
  const double sy = static_cast<double>(source.height) / targetHeight;
  Bitmap result(targetWidth, targetHeight);
  std::vector<std::int32_t> columns(static_cast<std::size_t>(targetWidth));
  for (std::int32_t x = 0; x < targetWidth; ++x) {
    columns[static_cast<std::size_t>(x)] =
        std::min(static_cast<std::int32_t>(sx * x), source.width - 1);
  }
  for (std::int32_t y = 0; y < targetHeight; ++y) {
    const std::int32_t row = std::min(static_cast<std::int32_t>(sy * y), source.height - 1);
    for (std::int32_t x = 0; x < targetWidth; ++x) {
      result.At(x, y) = source.At(columns[static_cast<std::size_t>(x)], row);
    }
  }
  target = std::move(result);
}

void Scaler::KeepPlanes(const Bitmap& source) {
  planeWidth_ = source.width;
  planeHeight_ = source.height;
  planes_ = source.pixels;
}

void Scaler::ScaleSmooth(const Bitmap& source, Bitmap& target, std::int32_t targetWidth,
                         bool sourceIsNew, std::int32_t targetHeight) {
  if (FromCache(target, targetWidth, targetHeight, sourceIsNew)) return;
  // Planes of another size than the source cannot stand for it, new or not.
  if (sourceIsNew || planeWidth_ != source.width || planeHeight_ != source.height) {
    KeepPlanes(source);
  }
  if (SettledWithoutScaling(source, target, targetWidth, targetHeight)) return;
  const double sx = static_cast<double>(source.width) / targetWidth;
  const double sy = static_cast<double>(source.height) / targetHeight;
  const Spans columns = SourceSpans(targetWidth, sx, planeWidth_);
  const Spans rows = SourceSpans(targetHeight, sy, planeHeight_);
  const auto stride = static_cast<std::size_t>(planeWidth_);
  Bitmap result(targetWidth, targetHeight);
  Divider divider;
  for (std::int32_t y = 0; y < targetHeight; ++y) {
    const auto ty = static_cast<std::size_t>(y);
    const std::uint32_t* rowStart =
        planes_.data() + static_cast<std::size_t>(rows.first[ty]) * stride;
    const double* wys = &rows.weights[ty * rows.stride];
    const auto rowCount = static_cast<std::size_t>(rows.count[ty]);
    std::uint32_t* out = &result.pixels[ty * static_cast<std::size_t>(targetWidth)];
    for (std::int32_t x = 0; x < targetWidth; ++x) {
      const auto tx = static_cast<std::size_t>(x);
      const std::uint32_t* first = rowStart + columns.first[tx];
      const auto columnCount = static_cast<std::size_t>(columns.count[tx]);
      if (columns.whole[tx] && rows.whole[ty] && columnCount * rowCount <= kPackedMax) {
        // All weights 1: the sums are whole numbers, exact in any order, and the quotient
        // cut to its integer part is the integer quotient.
        std::uint32_t redBlue = 0, green = 0;
        for (std::size_t i = 0; i < columnCount; ++i) {
          for (std::size_t j = 0; j < rowCount; ++j) {
            const std::uint32_t pixel = first[j * stride + i];
            redBlue += pixel & 0xFF00FF;
            green += pixel & 0xFF00;
          }
        }
        divider.Use(static_cast<std::uint32_t>(columnCount * rowCount));
        out[tx] = divider.Quotient(redBlue >> 16) << 16 | divider.Quotient(green >> 8) << 8 |
                  divider.Quotient(redBlue & 0xFFFF);
        continue;
      }
      const double* wxs = &columns.weights[tx * columns.stride];
      // Column by column, row by row within each: the order the sums are made in.
      double red = 0, green = 0, blue = 0, weights = 0;
      for (std::size_t i = 0; i < columnCount; ++i) {
        const double wx = wxs[i];
        for (std::size_t j = 0; j < rowCount; ++j) {
          const double wy = wys[j];
          const std::uint32_t pixel = first[j * stride + i];
          red += static_cast<double>(pixel >> 16 & 0xFF) * wx * wy;
          green += static_cast<double>(pixel >> 8 & 0xFF) * wx * wy;
          blue += static_cast<double>(pixel & 0xFF) * wx * wy;
          weights += wx * wy;
        }
      }
      out[tx] =
          ChannelOf(red, weights) << 16 | ChannelOf(green, weights) << 8 | ChannelOf(blue, weights);
    }
  }
  cached_ = result;
  cachedWidth_ = targetWidth;
  cachedHeight_ = targetHeight;
  target = std::move(result);
}

}  // namespace corvale::core
