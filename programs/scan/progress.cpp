#include "scan/progress.hpp"

#include "common/progress_line.hpp"

namespace tandem::scan {

std::string progress_text(const ProgressState& s) {
  std::string text = std::to_string(s.done) + "/" + std::to_string(s.total) + " resonances, " +
                     common::clock_text(s.elapsed) + " elapsed";
  if (s.done > 0 && s.done < s.total && s.done_cost > 0) {
    const double left = s.elapsed.count() * (s.total_cost - s.done_cost) / s.done_cost;
    text += ", about " + common::clock_text(std::chrono::duration<double>(left)) + " left";
  }
  return text;
}

}  // namespace tandem::scan
