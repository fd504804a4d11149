// The merge shared by tandem-scan and tandem-survey, on parts of a small made-up program:
// its parts interleaved into the catalogue of one process, and every way the parts can fail
// to be one whole run refused before anything is written.

#include "common/part_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace tandem::common {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Rows "<place>,<value>"; the run's number of places is in its identity.
class ToyRows : public EntryReader {
 public:
  explicit ToyRows(PartStream& part) : part_(part) {}
  PartEntry next() override {
    std::string line;
    bool whole = false;
    if (!part_.next_line(line, whole)) {
      return {part_.identity()["places"].get<long long>(), {}, true, part_.line_number()};
    }
    long long place = 0;
    std::from_chars(line.data(), line.data() + line.size(), place);
    return {place, line + "\n", false, part_.line_number()};
  }

 private:
  PartStream& part_;
};

PartKind toy_kind() {
  PartKind kind;
  kind.program = "toy";
  kind.run = "toy run";
  kind.place_noun = "place";
  kind.key = "toy_part";
  kind.csv_prefix = "# toy part ";
  kind.max_depth = 3;
  kind.malformed = [](const ordered_json& id) {
    return id.contains("places") && id["places"].is_number_integer() ? "" : "no places";
  };
  kind.columns = [](const ordered_json&) { return std::vector<std::string>{"place", "value"}; };
  kind.difference = [](const ordered_json&, const ordered_json&) { return "the seed differs"; };
  kind.name = [](const Shard& s) {
    return "part " + std::to_string(s.index) + "/" + std::to_string(s.count);
  };
  kind.entries = [](PartStream& part) { return std::make_unique<ToyRows>(part); };
  return kind;
}

class PartMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tandem-parts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static ordered_json identity(int places, int seed = 1) {
    return {{"version", "1"}, {"format", "csv"}, {"seed", seed}, {"places", places}};
  }
  static std::string row(int place) { return std::to_string(place) + ",v" + std::to_string(place); }

  // Part `shard` of a run of `places` places, as its program writes it.
  std::string part_text(const Shard& shard, int places, int seed = 1) const {
    std::string text = part_line(kind_, identity(places, seed), shard, Format::csv);
    text += "place,value\n";
    for (int i = shard.index; i <= places; i += shard.count) {
      text += row(i) + "\n";
    }
    return text;
  }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  std::string merged(const std::vector<fs::path>& parts) const {
    std::string out;
    merge_parts(kind_, parts, [&](std::string_view text) { out += text; });
    return out;
  }
  // The refusal's words; the merge must not have written anything.
  std::string refusal(const std::vector<fs::path>& parts) const {
    std::string out;
    try {
      merge_parts(kind_, parts, [&](std::string_view text) { out += text; });
    } catch (const MergeRefused& e) {
      EXPECT_EQ(out, "");
      return e.what();
    }
    ADD_FAILURE() << "merged: " << out;
    return {};
  }

  PartKind kind_ = toy_kind();
  fs::path dir_;
};

TEST_F(PartMerge, InterleavesThePartsIntoTheCatalogueOfOneProcess) {
  // Seven places in three parts of 3, 2 and 2 rows, given in any order; and more parts
  // than places, where the last parts hold none.
  const fs::path p1 = write("1", part_text({1, 3}, 7));
  const fs::path p2 = write("2", part_text({2, 3}, 7));
  const fs::path p3 = write("3", part_text({3, 3}, 7));
  std::string one = "place,value\n";
  for (int i = 1; i <= 7; ++i) {
    one += row(i) + "\n";
  }
  EXPECT_EQ(merged({p2, p3, p1}), one);
  std::vector<fs::path> many;
  for (int i = 1; i <= 4; ++i) {
    many.push_back(write("m" + std::to_string(i), part_text({i, 4}, 2)));
  }
  EXPECT_EQ(merged(many), "place,value\n" + row(1) + "\n" + row(2) + "\n");
}

TEST_F(PartMerge, RefusesWhatIsNotOneWholeRunBeforeWritingAnything) {
  const fs::path p1 = write("p1", part_text({1, 3}, 7));
  const fs::path p2 = write("p2", part_text({2, 3}, 7));
  const fs::path p3 = write("p3", part_text({3, 3}, 7));
  const auto refused = [&](const std::vector<fs::path>& parts, const std::string& why) {
    EXPECT_NE(refusal(parts).find(why), std::string::npos) << refusal(parts);
  };
  refused({p1, p3}, "part 2/3 is missing");
  refused({p1, p2, p3, p2}, "p2: part 2/3 is given twice (also " + p2.string() + ")");
  refused({p1, write("seed", part_text({2, 3}, 7, 2)), p3},
          "seed: not from the same toy run as " + p1.string() + ": the seed differs");
  refused({p1, write("two", part_text({2, 2}, 7)), p3}, "the number of parts differs");

  const std::string head = part_line(kind_, identity(7), {1, 3}, Format::csv) + "place,value\n";
  refused({write("short", head + row(1) + "\n" + row(4) + "\n"), p2, p3},
          "short: part 1/3 lacks 1 of its 3 entries, from place 7 on");
  refused({write("swapped", head + row(4) + "\n" + row(1) + "\n" + row(7) + "\n"), p2, p3},
          "swapped: line 3: place 4 where place 1 was due");
  refused({write("foreign", head + row(1) + "\n" + row(2) + "\n"), p2, p3},
          "foreign: line 4 holds place 2, which is not one of part 1/3");
  refused({write("beyond", part_line(kind_, identity(3), {1, 3}, Format::csv) + "place,value\n" +
                               row(1) + "\n" + row(4) + "\n"),
           write("b2", part_text({2, 3}, 3)), write("b3", part_text({3, 3}, 3))},
          "beyond: the run ends after place 3, but the part holds place 4");
  refused({write("header", part_line(kind_, identity(7), {1, 3}, Format::csv) + "place\n"), p2, p3},
          "header: its second line is not the catalogue's header row");
  refused({write("jsonl", part_line(kind_, identity(7), {1, 3}, Format::jsonl)), p2, p3},
          "jsonl: its part line does not match its format");
  refused({write("deep", "# toy part {\"toy_part\":{\"a\":[[1]]}}\n"), p2, p3},
          "deep: not a part of a toy run with --shard");
  refused({write("noplaces",
                 "# toy part {\"toy_part\":{\"shard\":1,\"shards\":3,\"version\":"
                 "\"1\",\"format\":\"csv\"}}\n"),
           p2, p3},
          "noplaces: its part line is not one toy writes: no places");
  refused({dir_}, "is not a regular file");
}

}  // namespace
}  // namespace tandem::common
