#pragma once
// Whether a body's critical angle phi librates over an integration: the verdict, and
// what the libration looks like.
//
// Given: t (years, equally spaced, increasing) and phi (degrees, smoothed over the
// resonant cycle and unwrapped, so that a circulation is a steady climb or fall); the
// span the series would have over the whole requested run (years, from its first sample;
// longer than the series when the body stopped early; at most 0 when the run is shorter
// than a resonant cycle and keeps no sample); what is known of the angle before the run
// (WatchedAngle, below). Returned: the verdict
//   resonant      phi sweeps less than 360 degrees over the whole requested span, and
//                 the run holds at least `resonant_periods` (2) expected periods;
//   transient     it does so over at least one window (windows: the span cut into
//                 `windows` equal pieces) but not over the whole span, and the run holds
//                 at least one expected period per window;
//   not_resonant  it circulates in every window (a turn seen in each window is shown
//                 whatever the length);
//   too_short     phi stayed within a turn where one of the first two would follow, or
//                 no sample was kept, but the run is too short for that verdict: over
//                 less than an expected period a slow circulation stays within a turn as
//                 a libration does, and only the length tells them apart;
// the run being the span and the resonant cycle the smoothing takes from its ends (the
// length asked for), the expected period the one the averaged model gives for phi's motion
// through the body (libration or circulation), or `floor_cycles` resonant cycles where it
// gives none;
// fraction, the share of the windows in which phi librates (a window the series does not
// reach counts as circulating); for a libration, over the whole series when resonant,
// over the longest stretch of consecutive librating windows when transient: the centre
// (0..360), the amplitude (half the range swept about the centre line) and the period
// between upward crossings of the centre line, as tandem-verify measures them with a
// straight centre line first, whose period then seeds the running one (the expected period
// decides the length alone; NaN where the stretch shows no whole libration, and always
// when too short); and two flags for
// what the verdict cannot bear: low_eccentricity (e below low_e for an angle that holds
// the perihelion, every one but 1:1's lambda - lambda_p: the perihelion, and with it phi,
// is then ill-defined, and such bodies circulate or librate almost at random) and
// near_separatrix (amplitude above separatrix_deg: a libration that wide may be a
// circulation that has not shown itself yet).
//
// Why two periods and one per window. A circulation slower than the span never completes
// a turn in it and passes the whole-span test; over two expected periods the circulation
// the model expects turns twice, and the running centre line has two crossings to measure
// a libration's period by. A window shorter than the expected period cannot show a turn:
// at 100 000 years (windows of 20 000) the slow circulators of Distant.txt near the 7:4,
// 9:5 and 3:1 (model periods of 20 000 to 55 000 years) came out transient with every
// window "librating".

#include <limits>
#include <vector>

namespace tandem::nbody {

enum class NbodyVerdict : unsigned char { resonant, transient, not_resonant, too_short };

struct DecisionOptions {
  int windows = 5;
  double low_e = 0.1;
  double separatrix_deg = 135;
  double resonant_periods = 2;  // expected periods a resonant verdict needs
  // The expected period where the model gives none, in resonant cycles: a floor, near the
  // shortest libration periods (the Hildas' 260 years, 11 cycles of two Jupiter periods;
  // 5 % of the resonant rows of Distant.txt measured below 12 cycles).
  double floor_cycles = 10;
};

// What is known of the angle before the run.
struct WatchedAngle {
  double expected_period_years = std::numeric_limits<double>::quiet_NaN();  // NaN: none
  double cycle_years = 0;       // one resonant cycle, the smoothing length
  double start_e = 0;           // the body's eccentricity at the start
  bool with_perihelion = true;  // phi holds the body's perihelion (not 1:1)
  // The expected period is a libration's (the model librates through the body): only then
  // does it measure how long a libration seen over the whole run must be followed.
  bool expected_librates = true;
};

struct LibrationDecision {
  NbodyVerdict verdict = NbodyVerdict::not_resonant;
  double fraction = 0;
  double centre_deg = 0;
  double amplitude_deg = 0;
  double period_years = 0;
  bool low_eccentricity = false;
  bool near_separatrix = false;
};

LibrationDecision decide_libration(const std::vector<double>& t, const std::vector<double>& phi,
                                   double span_years, const WatchedAngle& angle,
                                   const DecisionOptions& options = {});

}  // namespace tandem::nbody
