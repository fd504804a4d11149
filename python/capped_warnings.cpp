#include "capped_warnings.hpp"

namespace py = pybind11;

CappedWarnings::CappedWarnings(std::size_t limit)
    : limit_(limit), warn_(py::module_::import("warnings").attr("warn")) {}

void CappedWarnings::warn(const std::string& text) {
  if (shown()) {
    warn_(text);
  }
  ++count_;
}

void CappedWarnings::summary(const std::string& what) {
  if (count_ > limit_) {
    warn_(std::to_string(count_ - limit_) + " more " + what + " not shown (" +
          std::to_string(count_) + " in all)");
  }
}
