#include "scan/part.hpp"

#include <map>
#include <memory>
#include <variant>

#include "scan/row_check.hpp"
#include "scan/rows.hpp"

namespace tandem::scan {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string format_text(common::Format f) {
  return f == common::Format::csv ? "csv" : "jsonl";
}

ordered_json planet_json(const Planet& p) {
  return ordered_json::array({p.a, p.e, p.i, p.node, p.peri, p.mass});
}

ordered_json identity_json(const ScanIdentity& scan) {
  ordered_json list = ordered_json::array();
  for (const ResonancePair& r : scan.resonances) {
    list.push_back(resonance_text(r));
  }
  const ordered_json input = {{"name", scan.name},
                              {"star_mass", scan.system.star_mass},
                              {"planet1", planet_json(scan.system.planet1)},
                              {"planet2", planet_json(scan.system.planet2)}};
  ordered_json identity = {{"version", scan.version},
                           {"format", format_text(scan.format)},
                           {"placed", placement_text(scan.placement)},
                           {"input", input},
                           {"resonances", list}};
  // Absent without --verify, so that the part line of such a scan is what it always was.
  if (scan.verify) {
    identity["verify"] = {{"offset_deg", scan.verify->offset_deg},
                          {"periods", scan.verify->periods}};
  }
  return identity;
}

bool numbers(const ordered_json& list, std::size_t count) {
  if (!list.is_array() || list.size() != count) {
    return false;
  }
  for (const auto& x : list) {
    if (!x.is_number()) {
      return false;
    }
  }
  return true;
}

bool member_is(const ordered_json& object, const char* key, bool (ordered_json::*test)() const) {
  return object.contains(key) && (object[key].*test)();
}

// Why a scan's identity is not one this program writes; empty when it is. The shard, the
// version and the format are checked with every program's part line.
std::string malformed(const ordered_json& scan) {
  using J = ordered_json;
  if (!member_is(scan, "placed", &J::is_string) ||
      (scan["placed"] != "planet1" && scan["placed"] != "planet2")) {
    return "its placed planet is not planet1 or planet2";
  }
  const J* input = scan.contains("input") ? &scan["input"] : nullptr;
  if (!input || !input->is_object() || !member_is(*input, "name", &J::is_string) ||
      !member_is(*input, "star_mass", &J::is_number) || !input->contains("planet1") ||
      !numbers((*input)["planet1"], 6) || !input->contains("planet2") ||
      !numbers((*input)["planet2"], 6)) {
    return "its input is not the system read (name, star_mass, planet1, planet2)";
  }
  if (!member_is(scan, "resonances", &J::is_array)) {
    return "it has no list of resonances";
  }
  for (const auto& r : scan["resonances"]) {
    if (!r.is_string() ||
        std::holds_alternative<std::string>(parse_resonance(r.get<std::string>()))) {
      return "its list of resonances holds one that is not K2:K1";
    }
  }
  if (scan.contains("verify") &&
      (!scan["verify"].is_object() || !member_is(scan["verify"], "offset_deg", &J::is_number) ||
       !member_is(scan["verify"], "periods", &J::is_number))) {
    return "its options of --verify are not offset_deg and periods";
  }
  return {};
}

// The first member in which two identities differ, in words, for the refusal. A member
// that only one of them has (verify) differs too.
std::string first_difference(const ordered_json& a, const ordered_json& b) {
  static const std::map<std::string, std::string> nouns = {{"version", "program version"},
                                                           {"format", "format"},
                                                           {"placed", "placed planet"},
                                                           {"input", "input file"},
                                                           {"resonances", "list of resonances"}};
  for (const auto& [key, value] : a.items()) {
    if (key != "verify" && (!b.contains(key) || b[key] != value)) {
      const auto noun = nouns.find(key);
      return "the " + (noun == nouns.end() ? key : noun->second) + " differs";
    }
  }
  if (a.contains("verify") != b.contains("verify")) {
    return a.contains("verify") ? "it was made without --verify, the other with it"
                                : "it was made with --verify, the other without it";
  }
  if (a.contains("verify") && a["verify"] != b["verify"]) {
    return "the options of --verify differ";
  }
  return "its part line differs";
}

// The rows of one part, each checked as a whole row of its scan.
class RowReader : public common::EntryReader {
 public:
  explicit RowReader(common::PartStream& part) : part_(part) {
    const ordered_json& scan = part.identity();
    rules_.format = part.format();
    rules_.columns = part.columns();
    for (const auto& r : scan["resonances"]) {
      rules_.resonances.push_back(std::get<ResonancePair>(parse_resonance(r.get<std::string>())));
    }
    rules_.placed = scan["placed"].get<std::string>();
    const Shard& shard = part.shard();
    const auto total = static_cast<long long>(rules_.resonances.size());
    expected_ = total < shard.index ? 0 : (total - shard.index) / shard.count + 1;
  }

  common::PartEntry next() override {
    std::string line;
    bool whole = false;
    if (!part_.next_line(line, whole)) {
      if (read_ < expected_) {
        const Shard& shard = part_.shard();
        part_.refuse("part " + std::to_string(shard.index) + "/" + std::to_string(shard.count) +
                     " lacks " + std::to_string(expected_ - read_) + " of its " +
                     std::to_string(expected_) + " rows, from index " +
                     std::to_string(shard.index + read_ * shard.count) +
                     " on (was its run interrupted?)");
      }
      return {static_cast<long long>(rules_.resonances.size()), {}, true, part_.line_number()};
    }
    const std::string where = "line " + std::to_string(part_.line_number());
    if (!whole) {
      part_.refuse(where + " is cut off: it has no line end (was its run stopped?)");
    }
    const CheckedRow row = check_row(line, rules_);
    if (!row.error.empty()) {
      part_.refuse(where + " is not a whole catalogue row of its scan: " + row.error);
    }
    ++read_;
    return {row.index, line + "\n", false, part_.line_number()};
  }

 private:
  common::PartStream& part_;
  RowRules rules_;
  long long expected_ = 0;
  long long read_ = 0;
};

common::PartKind make_kind() {
  common::PartKind kind;
  kind.program = "tandem-scan";
  kind.run = "scan";
  kind.place_noun = "the row of index";
  kind.key = "tandem_scan_part";
  kind.csv_prefix = "# tandem-scan part ";
  // A part line nests four deep: the line, its scan, the input, its planets.
  kind.max_depth = 4;
  kind.malformed = malformed;
  kind.columns = [](const ordered_json& scan) { return row_columns(scan.contains("verify")); };
  kind.difference = first_difference;
  kind.name = [](const Shard& shard) {
    return "part " + std::to_string(shard.index) + "/" + std::to_string(shard.count);
  };
  kind.entries = [](common::PartStream& part) { return std::make_unique<RowReader>(part); };
  return kind;
}

}  // namespace

std::string part_line(const ScanIdentity& scan, const Shard& shard) {
  return common::part_line(part_kind(), identity_json(scan), shard, scan.format);
}

const common::PartKind& part_kind() {
  static const common::PartKind kind = make_kind();
  return kind;
}

PartFile read_part(std::istream& in, const fs::path& file) {
  common::PartStream stream(part_kind(), in, file);
  PartFile part{
      file, stream.identity(), stream.shard().index, stream.shard().count, stream.format(), {}};
  RowReader rows(stream);
  for (common::PartEntry entry = rows.next(); !entry.end; entry = rows.next()) {
    part.rows.emplace_back(static_cast<int>(entry.place), std::move(entry.rows));
  }
  return part;
}

}  // namespace tandem::scan
