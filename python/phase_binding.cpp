// The Python binding of the phase space: Result.zones, Result.trajectory(sigma, a1=None,
// a2=None), Result.period_at(sigma0), Result.phase_space() and the types of their answers.
// It converts and calls; NaN becomes None where the library has no value. Every type
// pickles, bit for bit.

#include "phase_binding.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tandem/tandem.hpp"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

std::optional<double> value_or_none(double v) {
  if (std::isnan(v)) {
    return std::nullopt;
  }
  return v;
}

// The sigma of the zones named by index.
std::vector<double> zone_sigmas(const tandem::PhaseSpace& ps, const std::vector<int>& indices) {
  std::vector<double> out;
  for (const int i : indices) {
    out.push_back(ps.zones[static_cast<std::size_t>(i)].sigma);
  }
  return out;
}

// A zone with the phase space it belongs to, so that horseshoe_with can name sigmas.
struct PyZone {
  tandem::Zone zone;
  std::vector<double> horseshoe_with;
};

struct PyTrajectory {
  tandem::Trajectory t;
  std::vector<double> centres;
};

std::vector<PyZone> zones_of(const tandem::PhaseSpace& ps) {
  std::vector<PyZone> out;
  for (const tandem::Zone& z : ps.zones) {
    out.push_back({z, zone_sigmas(ps, z.horseshoe_with)});
  }
  return out;
}

PyTrajectory trajectory_of(const tandem::Result& r, double sigma, std::optional<double> a1,
                           std::optional<double> a2) {
  if (a1 && a2) {
    throw std::invalid_argument("give a1 or a2, not both");
  }
  py::gil_scoped_release release;
  const tandem::PhaseSpace ps = tandem::phase_space(r);
  const tandem::Trajectory t = a1   ? tandem::trajectory(ps, sigma, tandem::Axis::a1, *a1)
                               : a2 ? tandem::trajectory(ps, sigma, tandem::Axis::a2, *a2)
                                    : tandem::trajectory(ps, sigma);
  return {t, zone_sigmas(ps, t.centres)};
}

// The states that pickle them: every field, so that a value comes back bit for bit.
py::tuple zone_state(const tandem::Zone& z) {
  return py::make_tuple(z.sigma, z.r, z.equilibrium_index, z.sigma_min, z.sigma_max, z.barrier,
                        z.barrier_sigma, z.width_a1, z.width_a2, z.small_amplitude_period_years,
                        z.close_encounter, z.horseshoe_with, z.horseshoe_barrier,
                        z.horseshoe_sigma_min, z.horseshoe_sigma_max, z.horseshoe_close_encounter);
}

tandem::Zone zone_from(const py::tuple& t) {
  tandem::Zone z;
  z.sigma = t[0].cast<double>();
  z.r = t[1].cast<double>();
  z.equilibrium_index = t[2].cast<int>();
  z.sigma_min = t[3].cast<double>();
  z.sigma_max = t[4].cast<double>();
  z.barrier = t[5].cast<double>();
  z.barrier_sigma = t[6].cast<double>();
  z.width_a1 = t[7].cast<double>();
  z.width_a2 = t[8].cast<double>();
  z.small_amplitude_period_years = t[9].cast<double>();
  z.close_encounter = t[10].cast<bool>();
  z.horseshoe_with = t[11].cast<std::vector<int>>();
  z.horseshoe_barrier = t[12].cast<double>();
  z.horseshoe_sigma_min = t[13].cast<double>();
  z.horseshoe_sigma_max = t[14].cast<double>();
  z.horseshoe_close_encounter = t[15].cast<bool>();
  return z;
}

py::tuple trajectory_state(const PyTrajectory& p) {
  const tandem::Trajectory& t = p.t;
  return py::make_tuple(static_cast<int>(t.regime), t.centres, t.centre, t.sigma_min, t.sigma_max,
                        t.a1_min, t.a1_max, t.a2_min, t.a2_max, t.energy, t.momentum,
                        static_cast<int>(t.period_state), t.period_years, t.close_encounter,
                        p.centres);
}

PyTrajectory trajectory_from(const py::tuple& s) {
  PyTrajectory p;
  tandem::Trajectory& t = p.t;
  t.regime = static_cast<tandem::Regime>(s[0].cast<int>());
  t.centres = s[1].cast<std::vector<int>>();
  t.centre = s[2].cast<double>();
  t.sigma_min = s[3].cast<double>();
  t.sigma_max = s[4].cast<double>();
  t.a1_min = s[5].cast<double>();
  t.a1_max = s[6].cast<double>();
  t.a2_min = s[7].cast<double>();
  t.a2_max = s[8].cast<double>();
  t.energy = s[9].cast<double>();
  t.momentum = s[10].cast<double>();
  t.period_state = static_cast<tandem::PeriodState>(s[11].cast<int>());
  t.period_years = s[12].cast<double>();
  t.close_encounter = s[13].cast<bool>();
  p.centres = s[14].cast<std::vector<double>>();
  return p;
}

// The interpolant's cells and the close-encounter flags travel as their bytes.
template <typename T>
py::bytes bytes_of(const T* data, std::size_t count) {
  return py::bytes(reinterpret_cast<const char*>(data), count * sizeof(T));
}

template <typename T>
void fill_from(const py::bytes& bytes, T* data, std::size_t count) {
  const std::string text = bytes;
  if (text.size() != count * sizeof(T)) {
    throw std::runtime_error("a pickled tandem.PhaseSpace of another layout");
  }
  std::memcpy(data, text.data(), text.size());
}

py::tuple phase_space_state(const tandem::PhaseSpace& ps) {
  py::list zones, extrema;
  for (const tandem::Zone& z : ps.zones) {
    zones.append(zone_state(z));
  }
  for (const tandem::Extremum& x : ps.extrema) {
    extrema.append(py::make_tuple(static_cast<int>(x.kind), x.sigma, x.r, x.close_encounter));
  }
  return py::make_tuple(ps.flat, zones, extrema, ps.hii, ps.a1, ps.a2, ps.a1_per_sigma,
                        ps.a2_per_sigma, ps.separatrix_band, ps.cells.size(),
                        bytes_of(ps.cells.data(), ps.cells.size()),
                        bytes_of(ps.close_encounter.data(), ps.close_encounter.size()));
}

tandem::PhaseSpace phase_space_from(const py::tuple& t) {
  tandem::PhaseSpace ps;
  ps.flat = t[0].cast<bool>();
  for (const py::handle z : t[1].cast<py::list>()) {
    ps.zones.push_back(zone_from(z.cast<py::tuple>()));
  }
  for (const py::handle x : t[2].cast<py::list>()) {
    const auto e = x.cast<py::tuple>();
    ps.extrema.push_back({static_cast<tandem::ExtremumKind>(e[0].cast<int>()), e[1].cast<double>(),
                          e[2].cast<double>(), e[3].cast<bool>()});
  }
  ps.hii = t[3].cast<double>();
  ps.a1 = t[4].cast<double>();
  ps.a2 = t[5].cast<double>();
  ps.a1_per_sigma = t[6].cast<double>();
  ps.a2_per_sigma = t[7].cast<double>();
  ps.separatrix_band = t[8].cast<double>();
  ps.cells.resize(t[9].cast<std::size_t>());
  fill_from(t[10].cast<py::bytes>(), ps.cells.data(), ps.cells.size());
  fill_from(t[11].cast<py::bytes>(), ps.close_encounter.data(), ps.close_encounter.size());
  return ps;
}

const char* const trajectory_doc = R"(trajectory(sigma, a1=None, a2=None) -> Trajectory

The level curve of the averaged model H = hii*Sigma^2/2 + R(sigma) through sigma (degrees)
with planet 1 at a1 or planet 2 at a2 (au); by default at exact resonance, where sigma is a
turning point. regime is "libration", "horseshoe" or "circulation"; period_years is None
near a separatrix (period_state "near separatrix") and for a flat curve at exact resonance.
Raises ValueError for a sigma that is not finite, an axis not positive, or both axes.)";

}  // namespace

void bind_phase_space(py::module_& m) {
  py::class_<PyZone>(m, "Zone", R"(The libration zone about one minimum of R.

sigma                 the minimum, degrees
equilibrium           the program's stable grid point in this well (degrees), or None
sigma_min, sigma_max  the zone's extent at its barrier, degrees, unwrapped (may pass 0/360)
barrier               R - Rmin of the lower barrier that bounds it; barrier_sigma its place
width_a1, width_a2    full width at the minimum, au (the program's formula, the zone's depth)
small_amplitude_period_years   2*pi/sqrt(R''*hii) of the interpolated curve
close_encounter       the zone reaches a close-encounter band
horseshoe_with        sigma of the other zones it merges with above its barrier ([] when
                      sigma circulates there); horseshoe_barrier, horseshoe_sigma_min/max
                      and horseshoe_close_encounter describe that horseshoe (None if none))")
      .def_property_readonly("sigma", [](const PyZone& z) { return z.zone.sigma; })
      .def_property_readonly("equilibrium",
                             [](const PyZone& z) -> std::optional<double> {
                               if (z.zone.equilibrium_index < 0) {
                                 return std::nullopt;
                               }
                               return static_cast<double>(z.zone.equilibrium_index);
                             })
      .def_property_readonly("sigma_min", [](const PyZone& z) { return z.zone.sigma_min; })
      .def_property_readonly("sigma_max", [](const PyZone& z) { return z.zone.sigma_max; })
      .def_property_readonly("barrier", [](const PyZone& z) { return z.zone.barrier; })
      .def_property_readonly("barrier_sigma", [](const PyZone& z) { return z.zone.barrier_sigma; })
      .def_property_readonly("width_a1", [](const PyZone& z) { return z.zone.width_a1; })
      .def_property_readonly("width_a2", [](const PyZone& z) { return z.zone.width_a2; })
      .def_property_readonly("small_amplitude_period_years",
                             [](const PyZone& z) { return z.zone.small_amplitude_period_years; })
      .def_property_readonly("close_encounter",
                             [](const PyZone& z) { return z.zone.close_encounter; })
      .def_readonly("horseshoe_with", &PyZone::horseshoe_with)
      .def_property_readonly(
          "horseshoe_barrier",
          [](const PyZone& z) { return value_or_none(z.zone.horseshoe_barrier); })
      .def_property_readonly(
          "horseshoe_sigma_min",
          [](const PyZone& z) { return value_or_none(z.zone.horseshoe_sigma_min); })
      .def_property_readonly(
          "horseshoe_sigma_max",
          [](const PyZone& z) { return value_or_none(z.zone.horseshoe_sigma_max); })
      .def_property_readonly("horseshoe_close_encounter",
                             [](const PyZone& z) { return z.zone.horseshoe_close_encounter; })
      .def(py::pickle(
          [](const PyZone& z) { return py::make_tuple(zone_state(z.zone), z.horseshoe_with); },
          [](const py::tuple& t) {
            return PyZone{zone_from(t[0].cast<py::tuple>()), t[1].cast<std::vector<double>>()};
          }))
      .def("__repr__", [](const PyZone& z) {
        return "Zone(sigma=" + py::repr(py::float_(z.zone.sigma)).cast<std::string>() +
               ", sigma_min=" + py::repr(py::float_(z.zone.sigma_min)).cast<std::string>() +
               ", sigma_max=" + py::repr(py::float_(z.zone.sigma_max)).cast<std::string>() +
               ", width_a1=" + py::repr(py::float_(z.zone.width_a1)).cast<std::string>() + ")";
      });

  py::class_<PyTrajectory>(m, "Trajectory", R"(The level curve through a starting point.

regime                "libration", "horseshoe" or "circulation"
centre                the libration centre (degrees), or None
centres               sigma of the zones it goes round (one, several, or none)
sigma_min, sigma_max  turning points, degrees, unwrapped (None when it circulates)
a1_min, a1_max, a2_min, a2_max   extremes of the semi-major axes along it, au
period_years          the period, years, or None; period_state says why not
close_encounter       the curve reaches a close-encounter band
energy                H as R - Rmin, M_sun au^2/day^2)")
      .def_property_readonly("regime",
                             [](const PyTrajectory& p) { return std::string(name(p.t.regime)); })
      .def_property_readonly("centre",
                             [](const PyTrajectory& p) { return value_or_none(p.t.centre); })
      .def_readonly("centres", &PyTrajectory::centres)
      .def_property_readonly("sigma_min",
                             [](const PyTrajectory& p) { return value_or_none(p.t.sigma_min); })
      .def_property_readonly("sigma_max",
                             [](const PyTrajectory& p) { return value_or_none(p.t.sigma_max); })
      .def_property_readonly("a1_min", [](const PyTrajectory& p) { return p.t.a1_min; })
      .def_property_readonly("a1_max", [](const PyTrajectory& p) { return p.t.a1_max; })
      .def_property_readonly("a2_min", [](const PyTrajectory& p) { return p.t.a2_min; })
      .def_property_readonly("a2_max", [](const PyTrajectory& p) { return p.t.a2_max; })
      .def_property_readonly("period_years",
                             [](const PyTrajectory& p) { return value_or_none(p.t.period_years); })
      .def_property_readonly(
          "period_state", [](const PyTrajectory& p) { return std::string(name(p.t.period_state)); })
      .def_property_readonly("close_encounter",
                             [](const PyTrajectory& p) { return p.t.close_encounter; })
      .def_property_readonly("energy", [](const PyTrajectory& p) { return p.t.energy; })
      .def(py::pickle(&trajectory_state, &trajectory_from))
      .def("__repr__", [](const PyTrajectory& p) {
        return "Trajectory(regime='" + std::string(name(p.t.regime)) + "', sigma_min=" +
               py::repr(py::cast(value_or_none(p.t.sigma_min))).cast<std::string>() +
               ", sigma_max=" +
               py::repr(py::cast(value_or_none(p.t.sigma_max))).cast<std::string>() +
               ", period_years=" +
               py::repr(py::cast(value_or_none(p.t.period_years))).cast<std::string>() + ")";
      });

  // What the phase picture needs: the extrema and H over a (sigma, a1) grid.
  py::class_<tandem::PhaseSpace>(m, "PhaseSpace", R"(The structure of a result's curve.

flat                  True for an undetectable resonance (no wells)
zones                 list of Zone
maxima, minima        (sigma, R - Rmin) of the interpolated curve's extrema
a1, a2                the semi-major axes at exact resonance, au
energy(sigma, a1)     H as R - Rmin over numpy arrays of sigma (degrees) and a1 (au))")
      .def_readonly("flat", &tandem::PhaseSpace::flat)
      .def_property_readonly("zones", &zones_of)
      .def_property_readonly("maxima",
                             [](const tandem::PhaseSpace& ps) {
                               std::vector<std::pair<double, double>> out;
                               for (const auto& x : ps.extrema) {
                                 if (x.kind == tandem::ExtremumKind::maximum) {
                                   out.emplace_back(x.sigma, x.r);
                                 }
                               }
                               return out;
                             })
      .def_property_readonly("minima",
                             [](const tandem::PhaseSpace& ps) {
                               std::vector<std::pair<double, double>> out;
                               for (const auto& x : ps.extrema) {
                                 if (x.kind == tandem::ExtremumKind::minimum) {
                                   out.emplace_back(x.sigma, x.r);
                                 }
                               }
                               return out;
                             })
      .def_readonly("a1", &tandem::PhaseSpace::a1)
      .def_readonly("a2", &tandem::PhaseSpace::a2)
      .def(py::pickle(&phase_space_state, &phase_space_from))
      .def(
          "energy",
          [](const tandem::PhaseSpace& ps, py::array_t<double, py::array::forcecast> sigma,
             py::array_t<double, py::array::forcecast> a1) {
            if (sigma.size() != a1.size()) {
              throw std::invalid_argument("sigma and a1 must have the same size");
            }
            py::array_t<double> out(sigma.request().shape);
            const double* s = sigma.data();
            const double* a = a1.data();
            double* h = out.mutable_data();
            {
              py::gil_scoped_release release;
              for (py::ssize_t i = 0; i < sigma.size(); ++i) {
                h[i] = tandem::energy(ps, s[i], tandem::Axis::a1, a[i]);
              }
            }
            return out;
          },
          "sigma"_a, "a1"_a);

  py::object result = m.attr("Result");
  py::object property = py::module_::import("builtins").attr("property");
  result.attr("phase_space") = py::cpp_function(
      [](const tandem::Result& r) {
        py::gil_scoped_release release;
        return tandem::phase_space(r);
      },
      py::name("phase_space"), py::is_method(result),
      "phase_space() -> PhaseSpace: the wells, barriers and horseshoes of the curve");
  result.attr("zones") =
      property(py::cpp_function(
                   [](const tandem::Result& r) {
                     tandem::PhaseSpace ps;
                     {
                       py::gil_scoped_release release;
                       ps = tandem::phase_space(r);
                     }
                     return zones_of(ps);
                   },
                   py::is_method(result)),
               py::none(), py::none(),
               "the libration zone about each minimum of R (list of Zone), in increasing sigma");
  result.attr("trajectory") =
      py::cpp_function(&trajectory_of, py::name("trajectory"), py::is_method(result), "sigma"_a,
                       "a1"_a = py::none(), "a2"_a = py::none(), trajectory_doc);
  result.attr("period_at") = py::cpp_function(
      [](const tandem::Result& r, double sigma0) {
        return value_or_none(trajectory_of(r, sigma0, std::nullopt, std::nullopt).t.period_years);
      },
      py::name("period_at"), py::is_method(result), "sigma0"_a,
      R"(period_at(sigma0) -> float or None

The period (years) of the trajectory through sigma0 at exact resonance: the libration
period at the amplitude that sigma0 sets, or None near a separatrix.)");
}
