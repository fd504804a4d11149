#pragma once
// Warnings about rows left out, without bound on the rows but with one on the warnings:
// the first `limit` are issued one by one (UserWarning, as warnings.warn gives them), the
// rest only counted, and summary() issues one warning more that says how many were not
// shown. A catalogue of a million unreadable lines (a device, a binary file) then costs a
// hundred warnings, not a million held in memory and printed.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

class CappedWarnings {
 public:
  static constexpr std::size_t default_limit = 100;

  explicit CappedWarnings(std::size_t limit = default_limit);

  // Whether the next warning would still be issued: a caller may skip making its text.
  bool shown() const { return count_ < limit_; }
  void warn(const std::string& text);
  // n warnings more that were never made (their rows were only counted).
  void add_unshown(std::size_t n) { count_ += n; }
  // "... and N more rows left out (M in all)" when some were not issued; `what` names them
  // ("rows of bodies.csv left out").
  void summary(const std::string& what);
  std::size_t count() const { return count_; }

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
  pybind11::object warn_;
};
