#include "nbody/libration_decision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "orbit/constants.hpp"

namespace tandem::nbody {
namespace {

// A smoothed phi sampled every 100 years from t = 0 to t_end.
struct Series {
  std::vector<double> t;
  std::vector<double> phi;
};

Series sample(double t_end, const std::function<double(double)>& f) {
  Series s;
  for (double t = 0; t <= t_end + 1e-9; t += 100) {
    s.t.push_back(t);
    s.phi.push_back(f(t));
  }
  return s;
}

double swing(double centre, double amplitude, double period, double t) {
  return centre + amplitude * std::sin(twopi * t / period);
}

constexpr double plutino_cycle = 3 * 164.79;  // years: the 3:2's resonant cycle, 3 P_Neptune

TEST(LibrationDecision, LibrationOverTheWholeRunIsResonant) {
  const Series s = sample(100'000, [](double t) { return swing(180, 60, 20'000, t); });
  const LibrationDecision d = decide_libration(s.t, s.phi, 100'000, {18'000, plutino_cycle, 0.25});
  EXPECT_EQ(d.verdict, NbodyVerdict::resonant);
  EXPECT_EQ(d.fraction, 1.0);
  EXPECT_NEAR(d.centre_deg, 180, 1.0);
  EXPECT_NEAR(d.amplitude_deg, 60, 1.0);
  EXPECT_NEAR(d.period_years, 20'000, 200);
  EXPECT_FALSE(d.low_eccentricity);
  EXPECT_FALSE(d.near_separatrix);
  // Without an expected period (ten cycles stand for it): the same libration.
  const LibrationDecision blind = decide_libration(s.t, s.phi, 100'000, {NAN, plutino_cycle, 0.25});
  EXPECT_EQ(blind.verdict, NbodyVerdict::resonant);
  EXPECT_NEAR(blind.period_years, 20'000, 200);
  // A centre near 0 is reported in 0..360.
  const Series zero = sample(100'000, [](double t) { return swing(-2, 30, 20'000, t); });
  EXPECT_NEAR(decide_libration(zero.t, zero.phi, 100'000, {20'000, plutino_cycle, 0.2}).centre_deg,
              358, 1.0);
}

TEST(LibrationDecision, CirculationIsNotResonant) {
  // One turn in 3 000 years, over short-period wiggles of 40 degrees.
  const Series s = sample(100'000, [](double t) { return 360 * t / 3000 + swing(0, 40, 700, t); });
  const LibrationDecision d = decide_libration(s.t, s.phi, 100'000, {NAN, plutino_cycle, 0.2});
  EXPECT_EQ(d.verdict, NbodyVerdict::not_resonant);
  EXPECT_EQ(d.fraction, 0.0);
  EXPECT_TRUE(std::isnan(d.centre_deg));
  EXPECT_TRUE(std::isnan(d.amplitude_deg));
  EXPECT_TRUE(std::isnan(d.period_years));
}

TEST(LibrationDecision, LibrationForPartOfTheRunIsTransient) {
  // Libration about 90 degrees for 40 000 years, then circulation: two windows of five.
  const Series s = sample(100'000, [](double t) {
    return t < 40'000 ? swing(90, 50, 8000, t) : 90 + 360 * (t - 40'000) / 5000;
  });
  const LibrationDecision d = decide_libration(s.t, s.phi, 100'000, {NAN, plutino_cycle, 0.2});
  EXPECT_EQ(d.verdict, NbodyVerdict::transient);
  EXPECT_NEAR(d.fraction, 0.4, 1e-12);  // 2 of 5
  EXPECT_NEAR(d.centre_deg, 90, 2.0);
  EXPECT_NEAR(d.amplitude_deg, 50, 2.0);
  EXPECT_NEAR(d.period_years, 8000, 100);

  // A body that stopped (a close encounter) after 60 000 of 100 000 years librated over
  // what was seen: transient, the windows it never reached counted as circulating.
  const Series cut = sample(60'000, [](double t) { return swing(180, 60, 20'000, t); });
  const LibrationDecision c =
      decide_libration(cut.t, cut.phi, 100'000, {20'000, plutino_cycle, 0.2});
  EXPECT_EQ(c.verdict, NbodyVerdict::transient);
  EXPECT_NEAR(c.fraction, 0.6, 1e-12);
}

TEST(LibrationDecision, FlagsWhatTheVerdictCannotBear) {
  const Series wide = sample(100'000, [](double t) { return swing(180, 150, 20'000, t); });
  const LibrationDecision d =
      decide_libration(wide.t, wide.phi, 100'000, {20'000, plutino_cycle, 0.04});
  EXPECT_EQ(d.verdict, NbodyVerdict::resonant);
  EXPECT_TRUE(d.near_separatrix);
  EXPECT_TRUE(d.low_eccentricity);
  // 1:1's lambda - lambda_p holds no perihelion: a nearly circular Trojan is not flagged.
  const LibrationDecision trojan =
      decide_libration(wide.t, wide.phi, 100'000, {20'000, 164.79, 0.04, false});
  EXPECT_EQ(trojan.verdict, NbodyVerdict::resonant);
  EXPECT_FALSE(trojan.low_eccentricity);
}

// A run too short for what the model expects says so, whatever phi did in it: a resonant
// verdict needs two expected periods, a transient one a period in every window. A
// circulation seen in every window is not resonant at any length.
TEST(LibrationDecision, ARunTooShortForTheExpectedPeriodSaysSo) {
  const auto pluto = [](double t) { return swing(180, 80, 20'000, t); };
  const Series half = sample(30'000, pluto);
  const LibrationDecision d =
      decide_libration(half.t, half.phi, 30'000, {20'000, plutino_cycle, 0.25});
  EXPECT_EQ(d.verdict, NbodyVerdict::too_short);
  EXPECT_EQ(d.fraction, 1.0);
  EXPECT_TRUE(std::isnan(d.centre_deg));
  EXPECT_TRUE(std::isnan(d.amplitude_deg));
  const Series two = sample(40'000, pluto);
  EXPECT_EQ(decide_libration(two.t, two.phi, 40'000, {20'000, plutino_cycle, 0.25}).verdict,
            NbodyVerdict::resonant);
  // A run shorter than the smoothing keeps no sample.
  EXPECT_EQ(decide_libration({}, {}, -400, {20'000, plutino_cycle, 0.25}).verdict,
            NbodyVerdict::too_short);
  // Without the model's period, ten resonant cycles (4 939 years) stand for it.
  const Series floor = sample(9'000, pluto);
  EXPECT_EQ(decide_libration(floor.t, floor.phi, 9'000, {NAN, plutino_cycle, 0.25}).verdict,
            NbodyVerdict::too_short);
  EXPECT_EQ(decide_libration(floor.t, floor.phi, 9'000, {NAN, 400, 0.25}).verdict,
            NbodyVerdict::resonant);
  // A model that goes round a horseshoe (or circulates) in 130 000 years says nothing of
  // how long a libration takes: the floor judges a libration seen over the whole run.
  const Series island = sample(100'000, [](double t) { return swing(300, 40, 25'000, t); });
  EXPECT_EQ(
      decide_libration(island.t, island.phi, 100'000, {130'000, plutino_cycle, 0.2, true}).verdict,
      NbodyVerdict::too_short);
  EXPECT_EQ(
      decide_libration(island.t, island.phi, 100'000, {130'000, plutino_cycle, 0.2, true, false})
          .verdict,
      NbodyVerdict::resonant);

  // A circulation of 30 000 years seen in windows of 20 000: no window turns, the whole
  // run does; with windows of 40 000 every window turns.
  const auto slow = [](double t) { return 360 * t / 30'000; };
  const Series run = sample(100'000, slow);
  EXPECT_EQ(decide_libration(run.t, run.phi, 100'000, {30'000, plutino_cycle, 0.2}).verdict,
            NbodyVerdict::too_short);
  const Series longer = sample(200'000, slow);
  EXPECT_EQ(decide_libration(longer.t, longer.phi, 200'000, {30'000, plutino_cycle, 0.2}).verdict,
            NbodyVerdict::not_resonant);
  const Series fast = sample(3'000, [](double t) { return 360 * t / 250; });
  EXPECT_EQ(decide_libration(fast.t, fast.phi, 3'000, {20'000, plutino_cycle, 0.2}).verdict,
            NbodyVerdict::not_resonant);
}

}  // namespace
}  // namespace tandem::nbody
