#pragma once

// The rectangle list both window-shape builders fill: QRegion's own y-x banded form, so that
// the list goes to QRegion::setRects as it is.
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>

namespace corvale::platform::detail {

class RectBands {
 public:
  // Room for capacity rectangles, allocated once, so that appending never checks or grows.
  explicit RectBands(std::size_t capacity)
      : data_(static_cast<QRect*>(::operator new(Capacity(capacity) * sizeof(QRect)))) {}
  ~RectBands() { ::operator delete(data_); }
  RectBands(const RectBands&) = delete;
  RectBands& operator=(const RectBands&) = delete;

  // The interval from first to last (inclusive) on row y.
  void Append(int first, int last, int y) {
    std::construct_at(data_ + size_++, QPoint(first, y), QPoint(last, y));
  }
  // For a tight loop: the next free slot, and how far the loop filled.
  QRect* End() { return data_ + size_; }
  void SetEnd(QRect* end) { size_ = static_cast<std::size_t>(end - data_); }
  void Shrink(std::size_t size) { size_ = size; }
  std::size_t size() const { return size_; }
  const QRect* data() const { return data_; }

  // Row y, whose rectangles start at rowStart, is complete: when it repeats the band above
  // (the rows just before it), that band grows by one row instead.
  void EndRow(int y, std::size_t rowStart) {
    const std::size_t count = size_ - rowStart;
    if (y > 0 && count == rowStart - bandStart_ && SameColumns(rowStart, count)) {
      size_ = rowStart;
      for (std::size_t i = bandStart_; i < rowStart; ++i) data_[i].setBottom(y);
    } else {
      bandStart_ = rowStart;
    }
  }

 private:
  static std::size_t Capacity(std::size_t wanted) { return wanted > 0 ? wanted : 1; }

  bool SameColumns(std::size_t row, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
      const QRect& a = data_[bandStart_ + i];
      const QRect& b = data_[row + i];
      if (a.left() != b.left() || a.right() != b.right()) return false;
    }
    return true;
  }

  QRect* data_;
  std::size_t size_ = 0;
  std::size_t bandStart_ = 0;
};

// RegionFromString with or without the blocks of four runs (which need AVX2), so that tests
// can compare both ways.
QRegion RegionFromString(std::string_view regionString, bool wideBlocks);

}  // namespace corvale::platform::detail
