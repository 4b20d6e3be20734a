#pragma once

#include <string>
#include <string_view>

// The player's animated caption and its expiry notice rule.
namespace corvale::core {

// The caption that scrolls through the task bar: the menu title followed by five spaces,
// rotated one character per tick. The position survives a change of menu.
class CaptionRotation {
 public:
  // A menu was loaded: the text becomes title + five spaces.
  void SetTitle(std::string_view title);
  // One tick: an empty text is first set from title; returns the rotated caption.
  std::string Tick(std::string_view title);
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  int Position() const { return position_; }

 private:
  std::string text_;
  int position_ = 0;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

// True when the expiry notice is due on today: a positive year (texts that are not integers
// count as 0), a message, and today after the date (year, then month, then day, each strictly).
bool ExpiryNoticeDue(std::string_view year, std::string_view month, std::string_view day,
                     std::string_view message, Date today);

}  // namespace corvale::core
