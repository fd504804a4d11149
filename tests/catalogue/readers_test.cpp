// The catalogue readers on real rows of each format and on malformed ones.
//
// Real rows: Distant.txt of the Minor Planet Center (credit: the MPC; orbits at 2019-04-27)
// and a JPL Small-Body Database export (credit: JPL SSD), as kept in the public repository
// of I. C. Matheson's TNO classification (MIT licence).

#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/designation.hpp"
#include "tandem/bodies.hpp"

namespace tandem {
namespace {

const std::string pluto_mpc =
    "D4340   -0.76  0.12 K194R  41.54710  115.01131  110.29733   17.10337  0.2537532  "
    "0.00391855  39.8461085  0 MPO459634  9482  94 1914-2018 0.30 M-v 38h MPCLINUX   000E "
    "(134340) Pluto              20180927";
const std::string pk312_mpc =
    "K15PV2K  9.8   0.15 K159F   1.06741  226.19897  159.94712   23.41708  0.6493327  "
    "0.00116801  89.2973521    MPO369261    12   1   62 days 0.13         MPCW       2011    "
    "      2015 PK312         2";

std::vector<BodyRow> read_all(const std::string& text, BodiesFormat f = BodiesFormat::detect) {
  std::istringstream in(text);
  BodyReader reader(in, f);
  std::vector<BodyRow> rows;
  for (BodyRow r = reader.next(); !r.end(); r = reader.next()) {
    rows.push_back(r);
  }
  return rows;
}

TEST(PackedForms, DesignationsAndEpochsOfTheMpc) {
  EXPECT_EQ(catalogue::unpack_designation("D4340"), "134340");
  EXPECT_EQ(catalogue::unpack_designation("02060  "), "2060");
  EXPECT_EQ(catalogue::unpack_designation("K14F72H"), "2014 FH72");
  EXPECT_EQ(catalogue::unpack_designation("K15PV2K"), "2015 PK312");
  EXPECT_EQ(catalogue::unpack_designation("J95X00A"), "1995 XA");
  EXPECT_EQ(catalogue::unpack_designation("PLS2040"), "2040 P-L");
  EXPECT_EQ(catalogue::unpack_designation("T3S4101"), "4101 T-3");
  EXPECT_EQ(catalogue::unpack_designation("~0000"), "620000");
  EXPECT_EQ(catalogue::unpack_designation("K1?F72H"), std::nullopt);
  // 2019-04-27.0 TT is JD 2458600.5 (the MPC's epoch of Distant.txt); 2000-01-01.0 is
  // 2451544.5; 2015-09-15.0 is 2457280.5.
  EXPECT_EQ(catalogue::unpack_epoch("K194R"), 2458600.5);
  EXPECT_EQ(catalogue::unpack_epoch("K0011"), 2451544.5);
  EXPECT_EQ(catalogue::unpack_epoch("K159F"), 2457280.5);
  EXPECT_EQ(catalogue::unpack_epoch("K19D1"), std::nullopt);  // month 13
  // Days the month does not have are no date (the day number would carry into March):
  // 31 and 29 February 2019, 29 February 1900 (a century not divisible by 400). 29
  // February 2020 and 2000 are dates: JD 2458849.5 (2020-01-01) + 59 days, and
  // 2451544.5 (2000-01-01) + 59.
  EXPECT_EQ(catalogue::unpack_epoch("K192V"), std::nullopt);
  EXPECT_EQ(catalogue::unpack_epoch("K192T"), std::nullopt);
  EXPECT_EQ(catalogue::unpack_epoch("J002T"), std::nullopt);
  EXPECT_EQ(catalogue::unpack_epoch("K194V"), std::nullopt);  // 30 April is the last
  EXPECT_EQ(catalogue::unpack_epoch("K202T"), 2458908.5);
  EXPECT_EQ(catalogue::unpack_epoch("K002T"), 2451603.5);
}

TEST(MpcReader, RealRowsWithHeaderAndAMalformedRow) {
  const std::string header =
      "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\nDes'n     H     G   Epoch     M\n"
      "-------------------------------------------------------------------------------\n";
  std::string bad = pluto_mpc;
  bad.replace(70, 9, "0.2x37532");  // the eccentricity, columns 71-79
  const auto rows = read_all(header + pluto_mpc + "\n\n" + pk312_mpc + "\r\n" + bad + "\n");
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_TRUE(rows[0].body);
  const Body& p = *rows[0].body;
  EXPECT_EQ(p.name, "(134340) Pluto");
  EXPECT_EQ(p.epoch_jd, 2458600.5);
  EXPECT_EQ(p.a, 39.8461085);
  EXPECT_EQ(p.e, 0.2537532);
  EXPECT_EQ(p.i, 17.10337);
  EXPECT_EQ(p.node, 110.29733);
  EXPECT_EQ(p.argperi, 115.01131);
  EXPECT_EQ(p.mean_anomaly, 41.54710);
  EXPECT_FALSE(p.mass);
  ASSERT_TRUE(rows[1].body);
  EXPECT_EQ(rows[1].body->name, "2015 PK312");
  EXPECT_EQ(rows[1].body->epoch_jd, 2457280.5);
  ASSERT_TRUE(rows[2].skipped);
  EXPECT_EQ(rows[2].skipped->line, 8u);
  EXPECT_EQ(rows[2].skipped->field, "e");
}

TEST(SbdbReader, RealRowAndMassFromGm) {
  const std::string text =
      "\"spkid\",\"full_name\",\"pdes\",\"name\",\"GM\",\"epoch\",\"e\",\"a\",\"q\",\"i\","
      "\"om\",\"w\",\"ma\"\n"
      "3078920,\"       (2001 KE77)\",\"2001 KE77\",,,2460200.5,.1818098841881703,"
      "45.40065656995055,37.14636845690094,21.02262123433934,240.3967527536226,"
      "325.8450490629069,57.06664077126022\n"
      "1,\"  (1) Ceres\",\"1\",Ceres,62.6284,2460200.5,.0789,2.7670,2.55,10.59,80.25,73.3,"
      "291.4\n"
      "2,\"x\",\"2\",,,2460200.5,1.2,,2.1,10,80,73,0\n";
  const auto rows = read_all(text);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_TRUE(rows[0].body);
  EXPECT_EQ(rows[0].body->name, "2001 KE77");
  EXPECT_EQ(rows[0].body->a, 45.40065656995055);
  EXPECT_EQ(rows[0].body->e, 0.1818098841881703);
  EXPECT_EQ(rows[0].body->argperi, 325.8450490629069);
  ASSERT_TRUE(rows[1].body && rows[1].body->mass);
  // Ceres: GM 62.6284 km^3/s^2 over the Sun's 1.32712440018e11 is 4.72e-10 M_sun.
  EXPECT_NEAR(*rows[1].body->mass, 4.7191e-10, 1e-13);
  ASSERT_TRUE(rows[2].skipped);  // hyperbolic: no a
  EXPECT_EQ(rows[2].skipped->field, "a");
  EXPECT_EQ(rows[2].skipped->line, 4u);
}

TEST(PlainCsvReader, ColumnsInAnyOrderMassOptionalAndRefusals) {
  const std::string text =
      "e,name,epoch_jd,a_au,i_deg,node_deg,argperi_deg,mean_anomaly_deg,mass_msun\n"
      "0.1,\"Hilda, test\",2451545,3.97,5,100,20,30,1e-12\n"
      "0.1,B,2451545,3.97,5,100,20,30,\n"
      "1.1,C,2451545,3.97,5,100,20,30,\n"
      "0.1,D,2451545,3.97,5,100,20,\n";
  const auto rows = read_all(text);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_TRUE(rows[0].body);
  EXPECT_EQ(rows[0].body->name, "Hilda, test");
  EXPECT_EQ(rows[0].body->mass, 1e-12);
  ASSERT_TRUE(rows[1].body);
  EXPECT_FALSE(rows[1].body->mass);
  EXPECT_EQ(rows[2].skipped->field, "e");
  EXPECT_EQ(rows[3].skipped->field, "mean_anomaly_deg");
  std::istringstream unknown("x,y,z\n1,2,3\n");
  EXPECT_THROW(BodyReader r(unknown), BodiesError);
  std::istringstream missing("name,epoch_jd,a_au,e\n");
  EXPECT_THROW(BodyReader r(missing), BodiesError);
}

TEST(LineEnds, ByteOrderMarkLoneCrAndRecordsRunTogether) {
  // A spreadsheet's byte-order mark before a CSV header and before an MPC record.
  const std::string bom = "\xEF\xBB\xBF";
  const auto csv = read_all(bom +
                            "name,epoch_jd,a_au,e,i_deg,node_deg,argperi_deg,mean_anomaly_deg\n"
                            "B,2451545,3.97,0.1,5,100,20,30\n");
  ASSERT_EQ(csv.size(), 1u);
  ASSERT_TRUE(csv[0].body);
  EXPECT_EQ(csv[0].body->name, "B");
  const auto mpc = read_all(bom + pluto_mpc + "\n");
  ASSERT_EQ(mpc.size(), 1u);
  ASSERT_TRUE(mpc[0].body);
  EXPECT_EQ(mpc[0].body->name, "(134340) Pluto");

  // Lone CRs end lines as LF and CRLF do, each end counted once.
  const auto cr = read_all(pluto_mpc + "\r" + pk312_mpc + "\r\n" + pluto_mpc + "\r\r" + pk312_mpc);
  ASSERT_EQ(cr.size(), 4u);
  for (const BodyRow& r : cr) {
    EXPECT_TRUE(r.body);
  }
  // Records whose line ends were lost make one long line: left out, with its line.
  const auto run_together =
      read_all(pluto_mpc + "\n" + pluto_mpc + pk312_mpc + pluto_mpc + "\n", BodiesFormat::mpc);
  ASSERT_EQ(run_together.size(), 2u);
  ASSERT_TRUE(run_together[1].skipped);
  EXPECT_EQ(run_together[1].skipped->line, 2u);
  EXPECT_EQ(run_together[1].skipped->field, "row");
}

TEST(Unreadable, ALongStretchWithoutABodyIsRefusedNamingItsLines) {
  std::string junk;
  for (std::size_t k = 1; k < unreadable_lines_limit; ++k) {
    junk += k % 2 ? "not an orbit\n" : "\n";  // blank lines count as well
  }
  // One line short of the bound, then a body: the stretch starts again after it.
  const auto rows = read_all(junk + pluto_mpc + "\n" + junk, BodiesFormat::mpc);
  EXPECT_EQ(rows.size(), 2 * (unreadable_lines_limit / 2) + 1);
  std::istringstream endless(pluto_mpc + "\n" + junk + "not an orbit\n" + pluto_mpc + "\n");
  BodyReader reader(endless);
  EXPECT_TRUE(reader.next().body);
  try {
    for (BodyRow r = reader.next(); !r.end(); r = reader.next()) {
      ASSERT_FALSE(r.body) << "read past the bound";
    }
    ADD_FAILURE() << "no error after " << unreadable_lines_limit << " unreadable lines";
  } catch (const BodiesError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("lines 2-10001: 10000 lines in a row", 0), 0u)
        << e.what();
  }
  // Nothing but blank lines before the format is known.
  std::istringstream blanks(std::string(unreadable_lines_limit, '\n'));
  EXPECT_THROW(BodyReader r(blanks), BodiesError);
}

}  // namespace
}  // namespace tandem
