/*
 * Rotates the caption text one character per tick, and decides from a date given as texts whether
 * the expiry notice is due.
 */
#include "core/player/caption.h"

#include "core/foundation/utils.h"

namespace corvale::core {

void CaptionRotation::SetTitle(std::string_view title) { text_ = std::string(title) + "     "; }

std::string CaptionRotation::Tick(std::string_view title) {
  if (text_.empty()) SetTitle(title);
  const int length = static_cast<int>(text_.size());
  // The position runs from 1 to the text length and then wraps back to 1. With text "Ab" followed
  // by five spaces, position 2 gives "b" plus five spaces plus "Ab".
  ++position_;
  if (position_ > length) position_ = 1;
  const auto at = static_cast<std::size_t>(position_);
  // The character at the position appears at both ends.
  return text_.substr(at - 1) + text_.substr(0, at);
}

bool ExpiryNoticeDue(std::string_view year, std::string_view month, std::string_view day,
                     std::string_view message, Date today) {
  const int y = NumericValue(year), m = NumericValue(month), d = NumericValue(day);
  if (y <= 0 || message.empty()) return false;
  // The first field that differs decides; equal dates are not due.
  if (today.year != y) return today.year > y;
  if (today.month != m) return today.month > m;
  return today.day > d;
}

}  // namespace corvale::core
