// Many bodies at once, whole bodies per thread.

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "tandem/problem.hpp"
#include "tandem/solve.hpp"
#include "tandem/survey.hpp"
#include "tandem/survey_checks.hpp"

namespace tandem {
namespace {

// The options as SurveyOptions and Planets name them.
const char* setting_name(SurveySetting setting) {
  switch (setting) {
    case SurveySetting::order:
      return "the orders (order_min, order_max)";
    case SurveySetting::max_k2:
      return "max_k2";
    case SurveySetting::window:
      return "window_au";
    case SurveySetting::body_mass:
      return "body_mass";
    case SurveySetting::star_mass:
      return "the star's mass";
    case SurveySetting::tolerance:
      return "tolerance";
    case SurveySetting::perturber:
      return "perturber";
  }
  return "";
}

}  // namespace

std::size_t best_candidate(const std::vector<SurveyRow>& rows) {
  std::size_t best = rows.size();
  double best_depth = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].model_regime == Regime::circulation) {
      continue;
    }
    const double depth = std::fabs(rows[k].delta_a) / (rows[k].width / 2);
    if (best == rows.size() || depth < best_depth) {
      best = k;
      best_depth = depth;
    }
  }
  return best;
}

std::vector<BodySurvey> survey_bodies(const std::vector<Body>& bodies, const Planets& planets,
                                      const SurveyOptions& options, unsigned threads,
                                      const StopFlag* stop) {
  if (const auto setting = check_survey_options(options, planets)) {
    throw std::invalid_argument(std::string(setting_name(*setting)) + " must be " +
                                std::string(rule(*setting)));
  }
  std::vector<BodySurvey> out(bodies.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k = next++; k < bodies.size() && !stop_asked(stop); k = next++) {
      try {
        out[k].rows = survey_body(bodies[k], planets, options, stop);
      } catch (const BodiesError& e) {
        out[k].failure = e.what();
      } catch (const InvalidInput& e) {
        out[k].failure = e.what();
      } catch (const Stopped&) {
        return;
      }
    }
  };
  const unsigned n = threads == 0 ? available_processors() : threads;
  std::vector<std::jthread> pool;
  for (unsigned t = 1; t < n && t < bodies.size(); ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those started and this one share the bodies
    }
  }
  work();
  pool.clear();  // joins
  if (stop_asked(stop)) {
    throw Stopped();
  }
  return out;
}

}  // namespace tandem
