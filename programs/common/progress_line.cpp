#include "common/progress_line.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace tandem::common {

std::string clock_text(std::chrono::duration<double> t) {
  const long long seconds = std::llround(std::max(0.0, t.count()));
  char buf[48];
  if (seconds >= 3600) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return buf;
}

ProgressLine::ProgressLine(std::string_view program, bool shown)
    : program_(program), shown_(shown), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::show(const Text& text, bool now) {
  const auto t = std::chrono::steady_clock::now();
  if (!shown_ || (!now && t - last_ < std::chrono::milliseconds(500))) {
    return;
  }
  last_ = t;
  std::cerr << "\r" << program_ << ": " << text(t - start_) << "\033[K" << std::flush;
}

void ProgressLine::clear() {
  if (shown_) {
    std::cerr << "\r\033[K" << std::flush;
  }
}

}  // namespace tandem::common
