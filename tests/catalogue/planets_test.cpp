// The planets at a body's epoch: the built-in table with its rates, and two-body motion.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tandem/bodies.hpp"
#include "tandem/survey.hpp"

namespace tandem {
namespace {

TEST(StandardPlanets, NeptuneAtTheEpochOfDistantTxt) {
  // T = (2458600.5 - 2451545)/36525 centuries; the table's a + da*T, L - peri, peri - node,
  // node, evaluated by hand (Python) from Standish's Table 1.
  const auto planets = planets_at(standard_planets(), 2458600.5);
  ASSERT_EQ(planets.size(), 8u);
  const Body& n = planets[7];
  EXPECT_EQ(n.name, "Neptune");
  EXPECT_NEAR(n.a, 30.069973546078167, 1e-12);
  EXPECT_NEAR(n.mean_anomaly, 302.1770963055, 1e-8);
  EXPECT_NEAR(n.argperi, 273.1192385778, 1e-7);
  EXPECT_NEAR(n.node, 131.7832431585, 1e-7);
  EXPECT_NEAR(*n.mass, 1 / 19412.24, 1e-20);
  EXPECT_NEAR(*planets[4].mass, 1 / 1047.3486, 1e-18);  // Jupiter
}

TEST(TwoBodyPropagation, GaussianDayAndPlanetsFile) {
  // At a = 1 au about one solar mass the mean motion is k = 0.01720209895 rad/day,
  // 0.98560767 degrees per day.
  Body b{"x", 2451545.0, 1.0, 0.1, 1.0, 10.0, 20.0, 359.5, {}};
  const Body later = propagate(b, 1.0, 2451546.0);
  EXPECT_NEAR(later.mean_anomaly, 359.5 + 0.9856076686 - 360, 1e-9);
  EXPECT_EQ(later.epoch_jd, 2451546.0);

  std::istringstream file(
      "name,epoch_jd,a_au,e,i_deg,node_deg,argperi_deg,mean_anomaly_deg,mass_msun\n"
      "outer,2451545,4,0,0,0,0,0,1e-3\ninner,2451545,1,0,0,0,0,0,0\n");
  const Planets p = read_planets(file, 1.0);
  ASSERT_EQ(p.planets.size(), 2u);
  EXPECT_EQ(p.planets[0].name, "inner");  // in increasing a
  // One period of the outer planet about 1.001 M_sun later, it is back where it started.
  const double period = 2 * 3.141592653589793 * 8 / (0.01720209895 * std::sqrt(1.001));
  const auto at = planets_at(p, 2451545 + period);
  EXPECT_NEAR(std::remainder(at[1].mean_anomaly, 360.0), 0.0, 1e-9);
  std::istringstream massless(
      "name,epoch_jd,a_au,e,i_deg,node_deg,argperi_deg,mean_anomaly_deg\nx,0,1,0,0,0,0,0\n");
  EXPECT_THROW(read_planets(massless, 1.0), BodiesError);
}

TEST(StandardPlanets, EpochsWithinBeyondAndOutOfReachOfTheTable) {
  const Planets table = standard_planets();
  // 1800-01-01 0h is JD 2378496.5 and 2051-01-01 0h JD 2470172.5 (the table's 1800-2050):
  // 2000-01-01 0h, JD 2451544.5, less 200*365 + 48 leap days, plus 51*365 + 13.
  EXPECT_EQ(check_epoch(table, 2458600.5).standing, EpochStanding::within_validity);
  EXPECT_EQ(check_epoch(table, 2378496.5).standing, EpochStanding::within_validity);
  EXPECT_EQ(check_epoch(table, 2470172.5).standing, EpochStanding::beyond_validity);
  EXPECT_EQ(check_epoch(table, 0.0).standing, EpochStanding::beyond_validity);
  // Saturn's e, 0.05386179 - 0.00050991 per century, falls below 0 after 105.63
  // centuries, Neptune's, 0.00859048 + 0.00005105 per century, 168.28 centuries before
  // J2000: beyond them there is no Saturn, or no Neptune.
  const double j2000 = 2451545, century = 36525;
  const EpochCheck later = check_epoch(table, j2000 + 105.7 * century);
  EXPECT_EQ(later.standing, EpochStanding::impossible);
  EXPECT_EQ(later.planet, "Saturn");
  EXPECT_EQ(check_epoch(table, j2000 + 105.5 * century).standing, EpochStanding::beyond_validity);
  EXPECT_EQ(check_epoch(table, j2000 - 168.4 * century).planet, "Neptune");
  EXPECT_EQ(check_epoch(table, std::nan("")).standing, EpochStanding::impossible);
  // A body at JD 1e12 is refused for the planets, not for its own orbit.
  const Body pluto{"P", 1e12, 39.5, 0.25, 17, 110, 115, 41, {}};
  try {
    survey_body(pluto, table, SurveyOptions{});
    ADD_FAILURE() << "JD 1e12 was surveyed";
  } catch (const BodiesError& e) {
    EXPECT_NE(std::string(e.what()).find("1800-2050"), std::string::npos) << e.what();
  }
  // A planets file moves by two-body motion at any finite epoch.
  Planets file = table;
  file.standard_table = false;
  EXPECT_EQ(check_epoch(file, 1e12).standing, EpochStanding::within_validity);
}

TEST(PlanetsFile, APlanetTwiceAndAPerturberWithoutMassAreRefusedByName) {
  const std::string header =
      "name,epoch_jd,a_au,e,i_deg,node_deg,argperi_deg,mean_anomaly_deg,mass_msun\n";
  std::istringstream twice(header + "Big,2451545,5,0,0,0,0,0,1e-3\nBig,2451545,9,0,0,0,0,0,1e-4\n");
  try {
    read_planets(twice, 1.0);
    ADD_FAILURE() << "a planet given twice was read";
  } catch (const BodiesError& e) {
    EXPECT_STREQ(e.what(), "planet Big is given twice");
  }
  std::istringstream file(header + "Big,2451545,5,0,0,0,0,0,1e-3\nDust,2451545,9,0,0,0,0,0,0\n");
  const Planets p = read_planets(file, 1.0);
  EXPECT_NO_THROW(check_perturber(p, "Big"));
  SurveyOptions options;
  options.perturber = "Dust";
  const Body body{"B", 2451545, 6, 0.1, 1, 0, 0, 0, {}};
  try {
    survey_body(body, p, options);
    ADD_FAILURE() << "a massless perturber was taken";
  } catch (const BodiesError& e) {
    EXPECT_STREQ(e.what(), "the perturber Dust has no mass");
  }
}

}  // namespace
}  // namespace tandem
