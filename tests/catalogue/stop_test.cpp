// A survey asked to stop: the N-body check and a catalogue waiting for input end within a
// fraction of a second with Stopped; a catalogue that cannot be read is an error, not an
// empty catalogue.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tandem/catalogue_input.hpp"
#include "tandem/survey.hpp"
#include "tandem/survey_nbody.hpp"

namespace tandem {
namespace {

using Clock = std::chrono::steady_clock;

// Sets the flag after a quarter of a second, from another thread.
struct LateStop {
  StopFlag flag{false};
  std::jthread setter{[this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    flag = true;
  }};
};

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

TEST(Stop, AnNbodyCheckOfAMillionYearsEndsSoonAfterTheFlag) {
  // Pluto's row of the MPC's Distant.txt (orbit at 2019-04-27; credit: the MPC).
  const Body pluto{"(134340) Pluto", 2458600.5, 39.8461085, 0.2537532, 17.10337,
                   110.29733,        115.01131, 41.54710,   {}};
  const Planets planets = standard_planets();
  SurveyOptions o;
  o.max_k2 = 3;
  const std::vector<BodySurvey> surveyed{{survey_body(pluto, planets, o), {}}};
  NbodyOptions n;
  n.length_years = 1e6;  // about a minute of work
  LateStop late;
  const auto start = Clock::now();
  EXPECT_THROW(check_survey({pluto}, surveyed, planets, o, n, 2, &late.flag), Stopped);
  EXPECT_LT(seconds_since(start), 1.5);
  // A flag set before the call stops the model before its first candidate.
  EXPECT_THROW(survey_bodies({pluto, pluto}, planets, o, 2, &late.flag), Stopped);
}

TEST(Stop, ACatalogueWaitingForInputEndsOnTheFlagAndAReadErrorIsAnError) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tandem-stop-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  try {
    CatalogueInput in(dir);
    BodyReader reader(in.stream());
    FAIL() << "a directory was read as a catalogue";
  } catch (const BodiesError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read: Is a directory");
  }
  EXPECT_THROW(CatalogueInput(dir / "none"), BodiesError);

  // A FIFO whose writer never writes: the reader waits until the flag is set.
  const auto fifo = dir / "idle";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR);  // keeps the FIFO open, never writes
  ASSERT_GE(writer, 0);
  LateStop late;
  const auto start = Clock::now();
  CatalogueInput in(fifo, &late.flag);
  EXPECT_THROW(BodyReader reader(in.stream()), Stopped);
  EXPECT_LT(seconds_since(start), 1.0);
  ::close(writer);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tandem
