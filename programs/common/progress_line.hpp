#pragma once
// The progress line of a long run on a terminal (standard error): "<program>: <text>",
// rewritten in place ("\r" and erase to the end of the line) at most every half second
// unless asked for at once, and cleared before other lines are written. The program says
// what the text is, given the time elapsed since the line was made.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tandem::common {

// "1:05" or "2:03:07".
std::string clock_text(std::chrono::duration<double> t);

class ProgressLine {
 public:
  using Text = std::function<std::string(std::chrono::duration<double> elapsed)>;

  // Shows nothing unless `shown` (standard error a terminal, not --quiet).
  ProgressLine(std::string_view program, bool shown);
  void show(const Text& text, bool now = false);
  void clear();

 private:
  std::string program_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace tandem::common
