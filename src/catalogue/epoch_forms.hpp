#pragma once
// An epoch as a CSV writes it, read as a Julian date.
//
// Given: the field's text and its form (tandem::EpochForm, tandem/bodies.hpp): a Julian
// date, a modified Julian date, a decimal year (the year plus the fraction of it elapsed
// since 1 January 0h, the days counted in that year: 366 in a leap year), or a calendar
// date YYYY-MM-DD, with a fraction of the day (2024-10-17.5) or a time
// (2024-10-17T12:00:00, seconds and their fraction optional). Years of 1-9999 only, in
// the Gregorian calendar.
// Returned: the Julian date (days, the time scale the catalogue's, TT or TDB), or
// std::nullopt for text not in that form or a date the calendar does not have.
//
// told_form: the one form whose range holds the value (a JD of 2e6-3e6, an MJD of
// 1e4-1e5, a year of 1000-3000, a date by its dashes); std::nullopt for a value that no
// form, or more than one, could hold.

#include <optional>
#include <string_view>

#include "tandem/bodies.hpp"

namespace tandem::catalogue {

std::optional<double> epoch_jd(std::string_view text, EpochForm form);

std::optional<EpochForm> told_form(std::string_view text);

// Whether a value read in a form lies in the range by which that form is told.
bool within_told_range(std::string_view text, EpochForm form);

// The range of a form as words, for messages: "a Julian date (2e6-3e6)".
const char* told_range(EpochForm form);

}  // namespace tandem::catalogue
