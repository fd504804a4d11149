// What a survey refuses: each rule of a body at its edges, the first problem of a row with
// several, and the options that tandem-survey and the Python module both refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tandem/survey_checks.hpp"

namespace tandem {
namespace {

// Pluto's row of the MPC's Distant.txt (orbit at 2019-04-27; credit: the MPC).
const Body pluto{"(134340) Pluto", 2458600.5, 39.8461085, 0.2537532, 17.10337,
                 110.29733,        115.01131, 41.54710,   {}};

std::optional<BodyProblem> with(void (*change)(Body&)) {
  Body b = pluto;
  change(b);
  return check_body(b);
}

TEST(CheckBody, EachRuleAtItsEdges) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(check_body(pluto));
  // Edges the survey still takes: a circular orbit, i = 0 and 180, a mass of 0.
  EXPECT_FALSE(with([](Body& b) { b.e = 0; }));
  EXPECT_FALSE(with([](Body& b) { b.i = 180; }));
  EXPECT_FALSE(with([](Body& b) { b.i = 0; }));
  EXPECT_FALSE(with([](Body& b) { b.mass = 0.0; }));
  const struct {
    void (*change)(Body&);
    BodyField field;
    BodyRule rule;
  } refused[] = {
      {[](Body& b) { b.name.clear(); }, BodyField::name, BodyRule::named},
      {[](Body& b) { b.epoch_jd = nan; }, BodyField::epoch, BodyRule::finite},
      {[](Body& b) { b.a = -INFINITY; }, BodyField::a, BodyRule::finite},
      {[](Body& b) { b.mean_anomaly = nan; }, BodyField::mean_anomaly, BodyRule::finite},
      {[](Body& b) { b.mass = INFINITY; }, BodyField::mass, BodyRule::finite},
      {[](Body& b) { b.a = 0; }, BodyField::a, BodyRule::bound_orbit},
      {[](Body& b) { b.e = -0.1; }, BodyField::e, BodyRule::eccentricity},
      {[](Body& b) { b.e = 1; }, BodyField::e, BodyRule::eccentricity},
      {[](Body& b) { b.i = -1e-9; }, BodyField::i, BodyRule::inclination},
      {[](Body& b) { b.i = 200; }, BodyField::i, BodyRule::inclination},
      {[](Body& b) { b.mass = -1.0; }, BodyField::mass, BodyRule::mass},
      // Several problems: a number that is not finite is named before any range.
      {[](Body& b) { b.e = 2, b.node = nan; }, BodyField::node, BodyRule::finite},
  };
  for (const auto& r : refused) {
    const auto problem = with(r.change);
    ASSERT_TRUE(problem);
    EXPECT_EQ(column_name(problem->field), column_name(r.field));
    EXPECT_EQ(reason(problem->rule), reason(r.rule));
  }
}

TEST(CheckSurveyOptions, RangesStarMassAndPerturber) {
  const Planets planets = standard_planets();
  EXPECT_FALSE(check_survey_options(SurveyOptions{}, planets));
  const struct {
    void (*change)(SurveyOptions&, Planets&);
    SurveySetting setting;
  } refused[] = {
      {[](SurveyOptions& o, Planets&) { o.order_min = 3, o.order_max = 2; }, SurveySetting::order},
      {[](SurveyOptions& o, Planets&) { o.order_max = 50; }, SurveySetting::order},
      {[](SurveyOptions& o, Planets&) { o.max_k2 = 51; }, SurveySetting::max_k2},
      {[](SurveyOptions& o, Planets&) { o.window_au = NAN; }, SurveySetting::window},
      {[](SurveyOptions& o, Planets&) { o.body_mass = INFINITY; }, SurveySetting::body_mass},
      {[](SurveyOptions&, Planets& p) { p.star_mass = -1; }, SurveySetting::star_mass},
      {[](SurveyOptions& o, Planets&) { o.tolerance = NAN; }, SurveySetting::tolerance},
      {[](SurveyOptions& o, Planets&) { o.tolerance = 0.1; }, SurveySetting::tolerance},
      {[](SurveyOptions& o, Planets&) { o.perturber = "Pluto"; }, SurveySetting::perturber},
  };
  for (const auto& r : refused) {
    SurveyOptions o;
    Planets p = planets;
    r.change(o, p);
    EXPECT_EQ(check_survey_options(o, p), r.setting) << rule(r.setting);
  }
  EXPECT_TRUE(allowed(SurveySetting::window, 0));
  EXPECT_FALSE(allowed(SurveySetting::body_mass, 0));
  EXPECT_FALSE(allowed(SurveySetting::max_k2, 2.5));
}

// --integrate and Python's integrate: a list is split at commas, an empty name refused;
// a listed planet must be among the planets and the length within (0, 1e10] years.
TEST(CheckNbodyOptions, TheListAndTheLength) {
  NbodyOptions o;
  EXPECT_FALSE(parse_integrated("Jupiter,,Saturn", o));
  EXPECT_FALSE(parse_integrated("Jupiter,", o));
  EXPECT_EQ(o.integrate, IntegratedPlanets::perturber);
  ASSERT_TRUE(parse_integrated("Jupiter,Pluto", o));
  EXPECT_EQ(o.integrate, IntegratedPlanets::list);
  EXPECT_EQ(o.planets, (std::vector<std::string>{"Jupiter", "Pluto"}));
  const Planets planets = standard_planets();
  const auto bad = check_nbody_options(o, planets);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->setting, NbodySetting::planets);
  EXPECT_EQ(bad->planet, "Pluto");
  ASSERT_TRUE(parse_integrated("giants", o));
  EXPECT_TRUE(o.planets.empty());
  for (double years : {0.0, -1.0, 2e10, std::nan("")}) {
    o.length_years = years;
    EXPECT_EQ(check_nbody_options(o, planets)->setting, NbodySetting::length) << years;
  }
  o.length_years = 1e10;
  EXPECT_FALSE(check_nbody_options(o, planets));
}

TEST(CheckBody, TheSurveyRefusesWhatTheCheckRefuses) {
  Body b = pluto;
  b.e = -0.1;  // once taken as e = 0.106 with a libration
  EXPECT_THROW(survey_body(b, standard_planets(), SurveyOptions{}), BodiesError);
  SurveyOptions o;
  o.body_mass = -1;
  EXPECT_THROW(survey_bodies({pluto}, standard_planets(), o), std::invalid_argument);
}

}  // namespace
}  // namespace tandem
