// Catalogues compressed with gzip, read as they are: whole, member after member, and
// refused when cut short or corrupt, never read as a shorter catalogue. The rows: the first
// Hildas of the MPC's elements extracted for B. Ryden, Celestial and Stellar Dynamics (the
// book's repository, CC BY 4.0), unchanged.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "tandem/catalogue_input.hpp"

namespace tandem {
namespace {

const std::string hildas =
    "Name,H,a,e,i,Omega,peri,M,n,Epoch\n"
    "(153) Hilda,7.75,3.9706578,0.1387268,7.82939,228.08798,39.32435,63.64996,0.12456912,"
    "2024.792349726776\n"
    "(190) Ismene,7.91,3.994557,0.1683165,6.17472,175.42328,271.30376,146.33147,0.12345285,"
    "2024.792349726776\n";
const std::string more_hildas =
    "(334) Chicago,7.74,3.9201763,0.0249963,4.64551,130.23812,144.29566,333.87604,0.12768986,"
    "2024.792349726776\n";

// One gzip member of the text, as gzip writes it (zlib's deflate with the gzip wrapper).
std::string gzip(const std::string& text) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

class Gzip : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tandem-gzip-test-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  std::vector<std::string> names(const std::filesystem::path& file) {
    CatalogueInput in(file);
    BodyReader reader(in.stream());
    std::vector<std::string> out;
    for (BodyRow r = reader.next(); !r.end(); r = reader.next()) {
      out.push_back(r.body ? r.body->name : "skipped");
    }
    return out;
  }
  std::string refusal(const std::filesystem::path& file) {
    try {
      names(file);
    } catch (const BodiesError& e) {
      return e.what();
    }
    return "(read without a word)";
  }
};

TEST_F(Gzip, AGzipFileAndConcatenatedMembersReadWhole) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(write("h.csv.gz", gzip(hildas))), (Names{"(153) Hilda", "(190) Ismene"}));
  // cat a.gz b.gz: one catalogue, the rows of both.
  EXPECT_EQ(names(write("cat.gz", gzip(hildas) + gzip(more_hildas))),
            (Names{"(153) Hilda", "(190) Ismene", "(334) Chicago"}));
}

TEST_F(Gzip, CutShortOrCorruptIsRefusedNeverShortened) {
  const std::string whole = gzip(hildas) + gzip(more_hildas);
  // Cut inside the second member's trailer (its CRC-32 and length, 8 bytes), after its
  // last row: still refused.
  EXPECT_NE(refusal(write("cut.gz", whole.substr(0, whole.size() - 3))).find("cut short"),
            std::string::npos);
  EXPECT_NE(refusal(write("cut-early.gz", whole.substr(0, 30))).find("member 1"),
            std::string::npos);
  std::string flipped = whole;
  flipped[40] = static_cast<char>(flipped[40] ^ 0x55);
  EXPECT_NE(refusal(write("flipped.gz", flipped)).find("corrupt"), std::string::npos);
  EXPECT_NE(refusal(write("trailing.gz", whole + "not gzip\n")).find("corrupt"), std::string::npos);
}

TEST_F(Gzip, AGzipStreamWaitingForInputEndsOnTheFlag) {
  const auto fifo = dir / "idle";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const std::string head = gzip(hildas).substr(0, 12);  // a member begun, then nothing
  ASSERT_EQ(::write(writer, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  StopFlag flag{false};
  std::jthread setter([&flag] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    flag = true;
  });
  const auto start = std::chrono::steady_clock::now();
  CatalogueInput in(fifo, &flag);
  EXPECT_THROW(BodyReader reader(in.stream()), Stopped);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  ::close(writer);
}

}  // namespace
}  // namespace tandem
