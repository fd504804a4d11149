#include "catalogue/epoch_forms.hpp"

#include <cmath>

#include "catalogue/designation.hpp"
#include "catalogue/fields.hpp"

namespace tandem::catalogue {
namespace {

// The modified Julian date counts from 1858-11-17 0h, JD 2400000.5.
constexpr double mjd_origin = 2400000.5;

// The ranges in which a value can be only one form: a JD of 2e6-3e6 is a date of 763-3501,
// an MJD of 1e4-1e5 one of 1886-2132, and a decimal year 1000-3000 is neither.
struct Range {
  double low, high;
};
constexpr Range jd_range{2e6, 3e6};
constexpr Range mjd_range{1e4, 1e5};
constexpr Range year_range{1000, 3000};

bool within(double x, Range r) {
  return x >= r.low && x <= r.high;
}

constexpr int first_year = 1;
constexpr int last_year = 9999;

// Fixed-width unsigned digits, as a calendar date writes its fields.
std::optional<int> digits(std::string_view s) {
  if (s.empty()) {
    return std::nullopt;
  }
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    n = n * 10 + (c - '0');
  }
  return n;
}

// A fraction written ".5" or "" (none), in [0, 1).
std::optional<double> fraction(std::string_view s) {
  if (s.empty()) {
    return 0.0;
  }
  if (s.front() != '.' || s.size() == 1 || !digits(s.substr(1))) {
    return std::nullopt;
  }
  return read_number(s);  // from_chars reads ".5" as strtod does
}

std::optional<double> decimal_year(double y) {
  const double whole = std::floor(y);
  if (!(whole >= first_year && whole <= last_year)) {
    return std::nullopt;
  }
  const int year = static_cast<int>(whole);
  double days = 0;
  for (int m = 1; m <= 12; ++m) {
    days += days_in_month(year, m);
  }
  return julian_date(year, 1, 1) + (y - whole) * days;
}

// hh:mm, hh:mm:ss or hh:mm:ss.fff, as a fraction of the day.
std::optional<double> time_of_day(std::string_view t) {
  if (t.size() < 5 || t[2] != ':') {
    return std::nullopt;
  }
  const auto h = digits(t.substr(0, 2));
  const auto m = digits(t.substr(3, 2));
  double s = 0;
  if (t.size() > 5) {
    if (t[5] != ':' || t.size() < 8) {
      return std::nullopt;
    }
    const auto whole = digits(t.substr(6, 2));
    const auto part = fraction(t.substr(8));
    if (!whole || !part) {
      return std::nullopt;
    }
    s = *whole + *part;
  }
  if (!h || !m || *h > 23 || *m > 59 || s >= 60) {
    return std::nullopt;
  }
  return (*h * 3600.0 + *m * 60.0 + s) / 86400.0;
}

std::optional<double> calendar_date(std::string_view t) {
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') {
    return std::nullopt;
  }
  const auto year = digits(t.substr(0, 4));
  const auto month = digits(t.substr(5, 2));
  const auto day = digits(t.substr(8, 2));
  if (!year || !month || !day || *year < first_year || *month < 1 || *month > 12 || *day < 1 ||
      *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  const std::string_view rest = t.substr(10);
  const auto part =
      !rest.empty() && rest.front() == 'T' ? time_of_day(rest.substr(1)) : fraction(rest);
  if (!part) {
    return std::nullopt;
  }
  return julian_date(*year, *month, *day) + *part;
}

}  // namespace

std::optional<double> epoch_jd(std::string_view text, EpochForm form) {
  const std::string_view t = trim(text);
  if (form == EpochForm::date) {
    return calendar_date(t);
  }
  const auto x = read_number(t);
  if (!x) {
    return std::nullopt;
  }
  switch (form) {
    case EpochForm::jd:
      return *x;
    case EpochForm::mjd:
      return *x + mjd_origin;
    case EpochForm::year:
      return decimal_year(*x);
    case EpochForm::date:
    case EpochForm::detect:
      break;
  }
  return std::nullopt;
}

std::optional<EpochForm> told_form(std::string_view text) {
  for (EpochForm f : {EpochForm::jd, EpochForm::mjd, EpochForm::year, EpochForm::date}) {
    if (within_told_range(text, f)) {
      return f;
    }
  }
  return std::nullopt;
}

bool within_told_range(std::string_view text, EpochForm form) {
  const std::string_view t = trim(text);
  if (form == EpochForm::date) {
    return calendar_date(t).has_value();
  }
  const auto x = read_number(t);
  switch (form) {
    case EpochForm::jd:
      return x && within(*x, jd_range);
    case EpochForm::mjd:
      return x && within(*x, mjd_range);
    case EpochForm::year:
      return x && within(*x, year_range);
    case EpochForm::date:
    case EpochForm::detect:
      break;
  }
  return false;
}

const char* told_range(EpochForm form) {
  switch (form) {
    case EpochForm::jd:
      return "a Julian date (2e6-3e6)";
    case EpochForm::mjd:
      return "a modified Julian date (1e4-1e5)";
    case EpochForm::year:
      return "a decimal year (1000-3000)";
    case EpochForm::date:
      return "a calendar date (2024-10-17)";
    case EpochForm::detect:
      break;
  }
  return "an epoch";
}

}  // namespace tandem::catalogue
