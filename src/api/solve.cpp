#include "tandem/solve.hpp"

#include "api/convert.hpp"
#include "orbit/orbit_setup.hpp"
#include "resonance/analysis.hpp"
#include "resonance/rsigma.hpp"
#include "resonance/rsigma_adaptive.hpp"

namespace tandem {

namespace {

void refuse_invalid(const System& system, const Resonance& resonance) {
  if (const auto problem = validate(system, resonance)) {
    throw InvalidInput(*problem);
  }
}

}  // namespace

OrbitQuantities resonant_orbits(const System& system, const Resonance& resonance) {
  refuse_invalid(system, resonance);
  return api::orbit_quantities(setup_orbits(api::elements_of(system), resonance));
}

WidthEstimate estimate_widths(const System& system, const Resonance& resonance) {
  refuse_invalid(system, resonance);
  const PlanetarySystem elements = api::elements_of(system);
  const OrbitSetup orbits = setup_orbits(elements, resonance);
  CurveScale scale = estimate_curve_scale(elements, resonance, orbits);
  // Near close approaches the curve has narrow peaks that every tenth sigma can miss by far:
  // there every sigma is taken, and Rmax over every one, close approaches too, keeps the
  // estimate on the wide side.
  if (scale.approached) {
    scale = estimate_curve_scale(elements, resonance, orbits, nullptr, 1);
  }
  const ZoneWidths w = zone_widths(elements, resonance, orbits, scale.reach);
  return {w.a1, w.a2, scale.approached};
}

Result solve(const System& system, const Resonance& resonance, const SolveOptions& options) {
  refuse_invalid(system, resonance);
  const unsigned threads = options.threads == 0 ? available_processors() : options.threads;
  const PlanetarySystem elements = api::elements_of(system);
  const OrbitSetup orbits = setup_orbits(elements, resonance);
  const RCurve curve =
      options.sampling == Sampling::adaptive
          ? evaluate_rsigma_adaptive(elements, resonance, orbits, options.tolerance,
                                     estimate_curve_scale(elements, resonance, orbits))
          : evaluate_rsigma(elements, resonance, orbits, threads);
  const CurveAnalysis analysis = analyse_rsigma(curve, elements, resonance, orbits);
  return api::result_of(system, resonance, orbits, curve, analysis);
}

}  // namespace tandem
