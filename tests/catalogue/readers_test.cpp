// The catalogue readers on real rows of each format and on malformed ones.
//
// Real rows: Distant.txt of the Minor Planet Center (credit: the MPC; orbits at 2019-04-27)
// and a JPL Small-Body Database export (credit: JPL SSD), as kept in the public repository
// of I. C. Matheson's TNO classification (MIT licence); the Hildas' and Trojans' CSV of the
// MPC's elements extracted for B. Ryden, Celestial and Stellar Dynamics (the book's
// repository, CC BY 4.0; rows unchanged, or with their columns renamed or reordered).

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

// (153) Hilda as MPC_Hildas.csv has it; its epoch 2024.792349726776 is 2024-10-17.0: 1
// January 2024 is JD 2460310.5, and 31+29+31+30+31+30+31+31+30+16 = 290 days later (of
// 366 in 2024) is JD 2460600.5.
const std::string hilda_header = "Name,H,a,e,i,Omega,peri,M,n,Epoch\n";
const std::string hilda_row =
    "(153) Hilda,7.75,3.9706578,0.1387268,7.82939,228.08798,39.32435,63.64996,0.12456912,"
    "2024.792349726776\n";

Body only_body(const std::string& text, const BodiesOptions& options = {}) {
  std::istringstream in(text);
  BodyReader reader(in, options);
  const BodyRow row = reader.next();
  EXPECT_TRUE(reader.next().end());
  if (!row.body) {
    ADD_FAILURE() << "no body: " << (row.skipped ? row.skipped->reason : "end");
    return {};
  }
  return *row.body;
}

std::string refusal(const std::string& text, const BodiesOptions& options = {}) {
  std::istringstream in(text);
  try {
    BodyReader reader(in, options);
    while (!reader.next().end()) {
    }
  } catch (const BodiesError& e) {
    return e.what();
  }
  return "(read without a word)";
}

TEST(CommonCsv, TheHildasColumnsAsTheyAre) {
  const Body b = only_body(hilda_header + hilda_row);
  EXPECT_EQ(b.name, "(153) Hilda");
  EXPECT_EQ(b.epoch_jd, 2460600.5);
  EXPECT_EQ(b.a, 3.9706578);
  EXPECT_EQ(b.e, 0.1387268);
  EXPECT_EQ(b.i, 7.82939);
  EXPECT_EQ(b.node, 228.08798);  // Omega, the node
  EXPECT_EQ(b.argperi, 39.32435);
  EXPECT_EQ(b.mean_anomaly, 63.64996);
  EXPECT_FALSE(b.mass);
  // omega in small letters is the argument of perihelion, in capitals neither.
  const Body o = only_body("name,a,e,i,Omega,omega,M,epoch\nX,3.97,0.1,7,228,39,63,2460600.5\n");
  EXPECT_EQ(o.node, 228);
  EXPECT_EQ(o.argperi, 39);
  EXPECT_NE(refusal("name,a,e,i,OMEGA,omega,M,epoch\n").find("OMEGA"), std::string::npos);
}

TEST(CommonCsv, EachEpochFormToldByNameOrValueOrGiven) {
  // 2024-10-17.0 is JD 2460600.5 (above), MJD 60600; noon of that day JD 2460601.0.
  const std::pair<std::string, double> by_value[] = {
      {"2460600.5", 2460600.5},         {"60600", 2460600.5},
      {"2024.792349726776", 2460600.5}, {"2024-10-17", 2460600.5},
      {"2024-10-17.5", 2460601.0},      {"2024-10-17T12:00:00", 2460601.0},
      {"2024-10-17T06:00", 2460600.75}};
  for (const auto& [epoch, jd] : by_value) {
    EXPECT_EQ(only_body("name,epoch,a,e,i,node,w,ma\nX," + epoch + ",3,0.1,1,2,3,4\n").epoch_jd, jd)
        << epoch;
  }
  EXPECT_EQ(only_body("name,epoch_mjd,a,e,i,node,w,ma\nX,60600.5,3,0.1,1,2,3,4\n").epoch_jd,
            2460601.0);
  // Given, the form holds a value no range would tell: MJD 0 is JD 2400000.5.
  BodiesOptions mjd;
  mjd.epoch = EpochForm::mjd;
  EXPECT_EQ(only_body("name,epoch,a,e,i,node,w,ma\nX,0,3,0.1,1,2,3,4\n", mjd).epoch_jd, 2400000.5);
  // A decimal year of a leap year and of a common one: 2023.5 is 182.5 days after JD
  // 2459945.5 (2023-01-01.0).
  EXPECT_EQ(only_body("name,epoch,a,e,i,node,w,ma\nX,2023.5,3,0.1,1,2,3,4\n").epoch_jd,
            2459945.5 + 182.5);
}

TEST(CommonCsv, AColumnInDoubtIsRefusedNamingTheMapping) {
  const std::string rows = "X,500000,3,0.1,1,2,3,4\n";
  // A number that is no JD, MJD or year, where the values must tell the form.
  EXPECT_NE(refusal("name,epoch,a,e,i,node,w,ma\n" + rows).find("--bodies-epoch"),
            std::string::npos);
  // Two columns for the argument of perihelion; none for the mean anomaly.
  const std::string two = refusal("name,epoch,a,e,i,node,w,peri\n" + rows);
  EXPECT_NE(two.find("argument of perihelion (degrees), w, peri;"), std::string::npos) << two;
  EXPECT_NE(two.find("--bodies-columns argperi="), std::string::npos) << two;
  const std::string none = refusal("name,epoch,a,e,i,node,w,anomaly\n" + rows);
  EXPECT_NE(none.find("mean anomaly"), std::string::npos) << none;
  EXPECT_NE(none.find("not recognised: anomaly)"), std::string::npos) << none;
  // Mapped, both are settled; the MPC's format takes no mapping.
  BodiesOptions o;
  o.epoch = EpochForm::jd;
  ASSERT_FALSE(map_column(o.columns, "argperi", "peri"));
  ASSERT_FALSE(map_column(o.columns, "mean_anomaly", "anomaly"));
  EXPECT_TRUE(map_column(o.columns, "anomaly", "x"));
  EXPECT_TRUE(map_column(o.columns, "argperi", "w"));  // given twice
  const Body b =
      only_body("name,epoch,a,e,i,node,w,peri,anomaly\nX,2460600.5,3,0.1,1,2,3,4,5\n", o);
  EXPECT_EQ(b.argperi, 4);
  EXPECT_EQ(b.mean_anomaly, 5);
  EXPECT_NE(refusal(pluto_mpc + "\n", o).find("MPC"), std::string::npos);
}

TEST(CommonCsv, ALaterEpochOfAnotherFormIsARowLeftOut) {
  const auto rows = read_all(
      "name,epoch,a,e,i,node,w,ma\nA,2460600.5,3,0.1,1,2,3,4\nB,60600,3,0.1,1,2,3,4\n"
      "C,2024-02-30,3,0.1,1,2,3,4\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].body);
  ASSERT_TRUE(rows[1].skipped);
  EXPECT_EQ(rows[1].skipped->field, "epoch");
  EXPECT_NE(rows[1].skipped->reason.find("line 2"), std::string::npos);
  ASSERT_TRUE(rows[2].skipped);  // and no 30 February in any form
}

}  // namespace
}  // namespace tandem
