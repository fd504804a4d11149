// The survey as a stream: the same bodies in the same order with the same bits whatever
// the threads, and the catalogue's record of a body in no resonance.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tandem/survey_columns.hpp"
#include "tandem/survey_pipeline.hpp"

namespace tandem {
namespace {

// Every value of a record as text, reals in hexadecimal: equal texts, equal bits.
std::string text(const SurveyRecord& record) {
  std::ostringstream out;
  out << std::hexfloat;
  const auto real = [&](double x) { out << x << ' '; };
  for (const SurveyValue& v : survey_values(record, true)) {
    out << v.index() << ':';
    if (const auto* x = std::get_if<double>(&v)) {
      real(*x);
    } else if (const auto* n = std::get_if<long long>(&v)) {
      out << *n;
    } else if (const auto* b = std::get_if<bool>(&v)) {
      out << *b;
    } else if (const auto* t = std::get_if<std::string>(&v)) {
      out << *t;
    } else if (const auto* xs = std::get_if<std::vector<double>>(&v)) {
      for (double x : *xs) {
        real(x);
      }
    } else if (const auto* ts = std::get_if<std::vector<std::string>>(&v)) {
      for (const std::string& t : *ts) {
        out << t << ';';
      }
    } else if (const auto* zs = std::get_if<std::vector<SurveyZone>>(&v)) {
      for (const SurveyZone& z : *zs) {
        real(z.centre), real(z.phi_min), real(z.phi_max), real(z.width);
        out << z.close_encounter;
      }
    }
    out << '|';
  }
  return out.str();
}

// Three plutinos at one epoch (one integration, split between two threads), a body the
// survey refuses, and (153) Hilda (MPC, 2024-10-17) with Jupiter.
std::vector<Body> bodies() {
  constexpr double epoch = 2458600.5;
  return {
      {"(134340) Pluto",
       epoch,
       39.8461085,
       0.2537532,
       17.10337,
       110.29733,
       115.01131,
       41.54710,
       {}},
      {"unbound", epoch, 39.8, 1.5, 17.1, 110.3, 115.0, 41.5, {}},
      {"(15810) Arawn", epoch, 39.6902699, 0.1235019, 3.80189, 144.75623, 103.85230, 31.96638, {}},
      {"(28978) Ixion", epoch, 39.7904889, 0.2434759, 19.57756, 70.98840, 298.21839, 287.07776, {}},
      {"(153) Hilda", 2460600.5, 3.9706578, 0.1387268, 7.82939, 228.08798, 39.32435, 63.64996, {}},
  };
}

std::vector<std::string> catalogue(unsigned threads, bool best) {
  SurveyPlan plan;
  plan.options.max_k2 = 6;
  plan.nbody_options.length_years = 3'000;
  plan.threads = threads;
  std::vector<std::string> lines;
  std::size_t place = 0;
  for (const SurveyedBody& b : survey_all(bodies(), standard_planets(), plan)) {
    EXPECT_EQ(b.place, place++);
    EXPECT_EQ(b.survey.failure.empty(), b.body.name != "unbound") << b.body.name;
    for (const SurveyRecord& r : survey_records(b.body, b.survey, &b.checked, best)) {
      lines.push_back(text(r));
    }
  }
  return lines;
}

TEST(SurveyPipeline, TheSameRecordsInTheSameOrderOnOneThreadOrTwo) {
  const auto one = catalogue(1, false);
  ASSERT_GE(one.size(), 4u);
  EXPECT_EQ(one, catalogue(2, false));
  EXPECT_EQ(catalogue(1, true).size(), 4u);  // one per body surveyed
}

// A body in none of its candidates (best): its name, epoch, perturber, side and elements,
// pendulum_zone false, every other cell empty.
TEST(SurveyColumns, ABodyInNoResonanceKeepsWhatDescribesIt) {
  const Body b = bodies()[0];
  SurveyRow row;
  row.body = b.name;
  row.perturber = "Neptune";
  row.side = SurveySide::outside;
  row.a = 39.5;
  row.k2 = 3;
  row.model_regime = Regime::circulation;
  const BodySurvey surveyed{{row}, ""};
  const auto records = survey_records(b, surveyed, nullptr, true);
  ASSERT_EQ(records.size(), 1u);
  const auto names = survey_column_names(true);
  const auto values = survey_values(records[0], true);
  ASSERT_EQ(values.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string_view n = names[k];
    if (n == "body") {
      EXPECT_EQ(std::get<std::string>(values[k]), b.name);
    } else if (n == "epoch_jd") {
      EXPECT_EQ(std::get<double>(values[k]), b.epoch_jd);
    } else if (n == "side") {
      EXPECT_EQ(std::get<std::string>(values[k]), "outside");
    } else if (n == "a_au") {
      EXPECT_EQ(std::get<double>(values[k]), 39.5);
    } else if (n == "pendulum_zone") {
      EXPECT_FALSE(std::get<bool>(values[k]));
    } else if (n != "perturber" && n != "e" && n != "i_deg") {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(values[k])) << n;
    }
  }
}

}  // namespace
}  // namespace tandem
