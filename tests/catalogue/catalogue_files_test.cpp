// The Hildas and Jupiter's Trojans, whole files as they are: the MPC's elements extracted on
// 2024-11-10 for B. Ryden, Celestial and Stellar Dynamics (the book's repository, data of
// Chapter 3, CC BY 4.0). Not in this tree: TANDEM_CATALOGUES names the folder that holds
// mpc-hildas-2024/ and mpc-jupiter-trojans-2024/; without it the tests are skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tandem/catalogue_input.hpp"

namespace tandem {
namespace {

struct WholeFile {
  std::size_t bodies = 0;
  std::size_t skipped = 0;
  std::optional<Body> at_line;  // the body of the line asked for
};

WholeFile read_whole(const std::string& relative, std::size_t line) {
  const std::filesystem::path file = std::filesystem::path(TANDEM_CATALOGUES) / relative;
  if (std::string(TANDEM_CATALOGUES).empty() || !std::filesystem::exists(file)) {
    return {};
  }
  CatalogueInput input(file);
  BodyReader reader(input.stream());
  WholeFile w;
  std::size_t place = 1;  // the header
  for (BodyRow r = reader.next(); !r.end(); r = reader.next()) {
    ++place;
    w.bodies += r.body.has_value();
    w.skipped += r.skipped.has_value();
    if (place == line) {
      w.at_line = r.body;
    }
  }
  return w;
}

#define SKIP_WITHOUT_FILES(w)                                                   \
  if ((w).bodies == 0) {                                                        \
    GTEST_SKIP() << "configure with -DTANDEM_CATALOGUES=DIR to read the files"; \
  }

TEST(CatalogueFiles, TheHildasReadWhole) {
  // Line 2: (153) Hilda,7.75,3.9706578,0.1387268,7.82939,228.08798,39.32435,63.64996,
  // 0.12456912,2024.792349726776; the epoch 2024-10-17.0, 290 days after JD 2460310.5
  // (2024-01-01.0).
  const WholeFile w = read_whole("mpc-hildas-2024/MPC_Hildas.csv", 2);
  SKIP_WITHOUT_FILES(w);
  EXPECT_EQ(w.bodies, 5549u);
  EXPECT_EQ(w.skipped, 0u);
  ASSERT_TRUE(w.at_line);
  EXPECT_EQ(w.at_line->name, "(153) Hilda");
  EXPECT_EQ(w.at_line->epoch_jd, 2460600.5);
  EXPECT_EQ(w.at_line->a, 3.9706578);
  EXPECT_EQ(w.at_line->node, 228.08798);
  EXPECT_EQ(w.at_line->argperi, 39.32435);
}

TEST(CatalogueFiles, TheTrojansReadWhole) {
  // Line 25: (3596) Meriones,9.3,5.1853271,0.0752542,23.51659,356.69334,67.05323,64.23001,
  // 0.08347181,2024.2459016393443; the epoch 2024-03-31.0, 31+29+30 = 90 days after JD
  // 2460310.5.
  const WholeFile w = read_whole("mpc-jupiter-trojans-2024/MPC_JupiterTrojans_half.csv", 25);
  SKIP_WITHOUT_FILES(w);
  EXPECT_EQ(w.bodies, 6690u);
  EXPECT_EQ(w.skipped, 0u);
  ASSERT_TRUE(w.at_line);
  EXPECT_EQ(w.at_line->name, "(3596) Meriones");
  EXPECT_EQ(w.at_line->epoch_jd, 2460400.5);
  EXPECT_EQ(w.at_line->e, 0.0752542);
  EXPECT_EQ(w.at_line->i, 23.51659);
  EXPECT_EQ(w.at_line->mean_anomaly, 64.23001);
}

}  // namespace
}  // namespace tandem
