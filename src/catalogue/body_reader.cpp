// The catalogue readers behind tandem::BodyReader: one line at a time, a row that cannot
// be read reported with its line and field and left out, a stream that gives nothing
// readable for long refused.

#include <deque>
#include <map>
#include <string>

#include "catalogue/designation.hpp"
#include "catalogue/fields.hpp"
#include "tandem/bodies.hpp"
#include "tandem/survey_checks.hpp"

namespace tandem {
namespace {

// No orbit catalogue has a line this long; a stream without line ends (a device such as
// /dev/zero, a binary file) is refused rather than read into memory without bound.
constexpr std::size_t longest_line = std::size_t{1} << 20;

// An MPC record is 202 characters; a line far longer holds several records whose line ends
// were lost, and reading its first record alone would drop the others without a word.
constexpr std::size_t mpc_record = 202;
constexpr std::size_t longest_mpc_line = 300;

// Spreadsheets begin the CSV files they save with the UTF-8 byte-order mark.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

using catalogue::read_number;
using catalogue::trim;

// Sun's GM in km^3/s^2 (IAU 2009 / DE430 value), for the SBDB's GM column.
constexpr double gm_sun_km3_s2 = 1.32712440018e11;

// The MPC columns, 1-based inclusive as the MPC documents them.
struct MpcField {
  const char* name;
  std::size_t first;
  std::size_t last;
};
constexpr MpcField mpc_designation{"designation", 1, 7};
constexpr MpcField mpc_epoch{"epoch", 21, 25};
constexpr MpcField mpc_m{"M", 27, 35};
constexpr MpcField mpc_peri{"peri", 38, 46};
constexpr MpcField mpc_node{"node", 49, 57};
constexpr MpcField mpc_incl{"incl", 60, 68};
constexpr MpcField mpc_e{"e", 71, 79};
constexpr MpcField mpc_a{"a", 93, 103};
constexpr MpcField mpc_readable{"designation", 167, 194};

std::string_view column(std::string_view line, const MpcField& f) {
  if (line.size() < f.first) {
    return {};
  }
  return line.substr(f.first - 1, f.last - f.first + 1);
}

struct RowError {
  std::string field;
  std::string reason;
};

// The survey's checks of a body (tandem/survey_checks.hpp), the field named as this
// format names it.
std::optional<RowError> check_orbit(const Body& b, const char* a_name, const char* e_name,
                                    const char* i_name, const char* mass_name) {
  const auto problem = check_body(b);
  if (!problem) {
    return std::nullopt;
  }
  const auto field = [&]() -> std::string_view {
    switch (problem->field) {
      case BodyField::a:
        return a_name;
      case BodyField::e:
        return e_name;
      case BodyField::i:
        return i_name;
      case BodyField::mass:
        return mass_name;
      default:
        return column_name(problem->field);
    }
  };
  return RowError{std::string(field()), std::string(reason(problem->rule))};
}

bool is_dashes(std::string_view line) {
  return line.size() >= 5 && line.substr(0, 5) == "-----";
}

bool blank(std::string_view line) {
  return trim(line).empty();
}

}  // namespace

struct BodyReader::Impl {
  std::istream& in;
  BodiesFormat format = BodiesFormat::detect;
  std::size_t line_number = 0;
  bool after_cr = false;  // the last line ended with CR: a LF next completes a CRLF
  std::deque<std::pair<std::size_t, std::string>> held;  // lines read ahead, with numbers
  std::map<std::string, std::size_t> columns;            // CSV: name -> field index
  // The lines read since the last body (blank or left out), from line stretch_first.
  std::size_t stretch_first = 0;
  std::size_t stretch_lines = 0;
  std::size_t stretch_bytes = 0;

  explicit Impl(std::istream& s) : in(s) {}

  // The next line without its end, numbered; false at the end of the stream. A line ends
  // at LF, CRLF or a lone CR (the line end of old Mac programs), so that no two records
  // run together.
  bool next_line(std::string& line) {
    line.clear();
    std::istream::int_type c = in.get();
    if (after_cr && c == '\n') {
      c = in.get();
    }
    after_cr = false;
    for (; c != std::istream::traits_type::eof(); c = in.get()) {
      if (c == '\n' || c == '\r') {
        after_cr = c == '\r';
        break;
      }
      if (line.size() == longest_line) {
        throw BodiesError("line " + std::to_string(line_number + 1) +
                          " is longer than 1 MiB: not an orbit catalogue");
      }
      line.push_back(static_cast<char>(c));
    }
    if (c == std::istream::traits_type::eof() && line.empty()) {
      return false;
    }
    if (++line_number == 1 && line.compare(0, byte_order_mark.size(), byte_order_mark) == 0) {
      line.erase(0, byte_order_mark.size());
    }
    return true;
  }

  bool read_line(std::size_t& number, std::string& line) {
    if (!held.empty()) {
      number = held.front().first;
      line = std::move(held.front().second);
      held.pop_front();
      return true;
    }
    if (!next_line(line)) {
      return false;
    }
    number = line_number;
    return true;
  }

  bool read_ahead() {
    std::string line;
    if (!next_line(line)) {
      return false;
    }
    held.emplace_back(line_number, std::move(line));
    return true;
  }

  // A line that gave no body. A stream that gives none for a long stretch (a device, a
  // binary file, a program's endless output) is not a catalogue: it is refused rather
  // than read, and warned about, for ever.
  void unread(std::size_t number, std::size_t length) {
    if (stretch_lines == 0) {
      stretch_first = number;
    }
    ++stretch_lines;
    stretch_bytes += length + 1;
    if (stretch_lines >= unreadable_lines_limit || stretch_bytes >= unreadable_bytes_limit) {
      throw BodiesError(
          "lines " + std::to_string(stretch_first) + "-" + std::to_string(number) + ": " +
          std::to_string(stretch_lines) +
          " lines in a row without an orbit that could be read: not an orbit catalogue" +
          (format == BodiesFormat::detect
               ? std::string()
               : std::string(" in the ") + bodies_format_name(format) + " format"));
    }
  }

  void read_body() { stretch_lines = stretch_bytes = 0; }

  void start(BodiesFormat wanted) {
    // The first line that is not blank tells the format and, for CSV, holds the header.
    std::string line;
    while (next_line(line)) {
      if (!blank(line)) {
        held.emplace_back(line_number, std::move(line));
        break;
      }
      unread(line_number, line.size());
    }
    std::string first = held.empty() ? std::string() : held.back().second;
    const bool csv_like = first.find(',') != std::string::npos;
    format = wanted;
    if (format == BodiesFormat::detect) {
      if (held.empty()) {
        format = BodiesFormat::mpc;  // an empty file is an empty catalogue
      } else if (!csv_like) {
        format = BodiesFormat::mpc;
      } else if (first.find("pdes") != std::string::npos ||
                 first.find("full_name") != std::string::npos) {
        format = BodiesFormat::sbdb;
      } else if (first.find("epoch_jd") != std::string::npos) {
        format = BodiesFormat::csv;
      } else {
        throw BodiesError(
            "not a catalogue this reader knows: a CSV header needs pdes or full_name (JPL's "
            "Small-Body Database) or name,epoch_jd,a_au,... (plain CSV)");
      }
    }
    if (format == BodiesFormat::mpc) {
      start_mpc();
    } else if (!held.empty()) {
      start_csv();
    }
  }

  void start_mpc() {
    // MPCORB.DAT opens with some forty lines of text ending in a line of dashes.
    constexpr std::size_t header_lines = 100;
    while (held.size() < header_lines && read_ahead()) {
      if (is_dashes(held.back().second)) {
        held.clear();
        return;
      }
    }
  }

  void start_csv() {
    // The header is the line read ahead; what follows it is held for next().
    const auto header = catalogue::split_csv(held.front().second);
    held.pop_front();
    if (!header) {
      throw BodiesError("the header row has an unclosed quote");
    }
    for (std::size_t k = 0; k < header->size(); ++k) {
      columns.emplace(std::string(trim((*header)[k])), k);
    }
    const std::vector<std::string> needed =
        format == BodiesFormat::sbdb
            ? std::vector<std::string>{"epoch", "a", "e", "i", "om", "w", "ma"}
            : std::vector<std::string>{"name",  "epoch_jd", "a_au",        "e",
                                       "i_deg", "node_deg", "argperi_deg", "mean_anomaly_deg"};
    for (const std::string& name : needed) {
      if (!columns.count(name)) {
        throw BodiesError("the header row has no column " + name);
      }
    }
    if (format == BodiesFormat::sbdb && !columns.count("pdes") && !columns.count("full_name")) {
      throw BodiesError("the header row has neither pdes nor full_name");
    }
  }

  BodyRow skip(std::size_t line, RowError e) {
    BodyRow row;
    row.skipped = SkippedRow{line, std::move(e.field), std::move(e.reason)};
    return row;
  }

  BodyRow mpc_row(std::size_t number, std::string_view line) {
    if (trim(line).size() > longest_mpc_line) {
      return skip(number, {"row", std::to_string(trim(line).size()) +
                                      " characters, far more than the MPC's record of " +
                                      std::to_string(mpc_record) +
                                      ": records run together (line ends lost?)"});
    }
    const std::string_view packed = column(line, mpc_designation);
    const auto designation = catalogue::unpack_designation(packed);
    if (!designation) {
      return skip(number, {mpc_designation.name, "not a packed designation"});
    }
    Body b;
    const auto epoch = catalogue::unpack_epoch(column(line, mpc_epoch));
    if (!epoch) {
      return skip(number, {mpc_epoch.name, "not a packed epoch, or not a date of the calendar"});
    }
    b.epoch_jd = *epoch;
    const std::pair<const MpcField*, double*> numbers[] = {
        {&mpc_m, &b.mean_anomaly}, {&mpc_peri, &b.argperi}, {&mpc_node, &b.node},
        {&mpc_incl, &b.i},         {&mpc_e, &b.e},          {&mpc_a, &b.a}};
    for (const auto& [field, value] : numbers) {
      // A line that stops inside a field (a file cut off in the middle of a row) would
      // give the leading digits of the number as if they were all of it.
      if (line.size() < field->last) {
        return skip(number, {field->name, "the line ends inside this field (cut off?)"});
      }
      const auto x = read_number(column(line, *field));
      if (!x) {
        return skip(number, {field->name, "not a number"});
      }
      *value = *x;
    }
    const std::string_view readable = trim(column(line, mpc_readable));
    b.name = readable.empty() ? *designation : std::string(readable);
    if (auto e = check_orbit(b, mpc_a.name, mpc_e.name, mpc_incl.name, "mass")) {
      return skip(number, std::move(*e));
    }
    BodyRow row;
    row.body = std::move(b);
    return row;
  }

  BodyRow csv_row(std::size_t number, std::string_view line) {
    const auto fields = catalogue::split_csv(line);
    if (!fields) {
      return skip(number, {"row", "a quote is left open"});
    }
    const auto text = [&](const std::string& name) -> std::optional<std::string_view> {
      const auto at = columns.find(name);
      if (at == columns.end()) {
        return std::nullopt;
      }
      if (at->second >= fields->size()) {
        return std::string_view();
      }
      return trim((*fields)[at->second]);
    };
    const bool sbdb = format == BodiesFormat::sbdb;
    Body b;
    if (sbdb) {
      const auto pdes = text("pdes");
      const auto full = text("full_name");
      b.name = std::string(pdes && !pdes->empty() ? *pdes : full.value_or(""));
    } else {
      b.name = std::string(*text("name"));
    }
    if (b.name.empty()) {
      return skip(number, {sbdb ? "pdes" : "name", "no name"});
    }
    const std::pair<const char*, double*> numbers[] = {
        {sbdb ? "epoch" : "epoch_jd", &b.epoch_jd},
        {sbdb ? "a" : "a_au", &b.a},
        {"e", &b.e},
        {sbdb ? "i" : "i_deg", &b.i},
        {sbdb ? "om" : "node_deg", &b.node},
        {sbdb ? "w" : "argperi_deg", &b.argperi},
        {sbdb ? "ma" : "mean_anomaly_deg", &b.mean_anomaly}};
    for (const auto& [name, value] : numbers) {
      const auto x = read_number(*text(name));
      if (!x) {
        return skip(number, {name, text(name)->empty() ? "empty" : "not a number"});
      }
      *value = *x;
    }
    const char* mass_column = sbdb ? "GM" : "mass_msun";
    if (const auto m = text(mass_column); m && !m->empty()) {
      const auto x = read_number(*m);
      if (!x) {
        return skip(number, {mass_column, "not a number"});
      }
      b.mass = sbdb ? *x / gm_sun_km3_s2 : *x;
    }
    if (auto e = check_orbit(b, sbdb ? "a" : "a_au", "e", sbdb ? "i" : "i_deg", mass_column)) {
      return skip(number, std::move(*e));
    }
    BodyRow row;
    row.body = std::move(b);
    return row;
  }
};

BodyReader::BodyReader(std::istream& in, BodiesFormat format) : impl_(std::make_unique<Impl>(in)) {
  impl_->start(format);
}

BodyReader::~BodyReader() = default;

BodiesFormat BodyReader::format() const {
  return impl_->format;
}

BodyRow BodyReader::next() {
  std::size_t number = 0;
  std::string line;
  while (impl_->read_line(number, line)) {
    if (blank(line)) {
      impl_->unread(number, line.size());
      continue;
    }
    BodyRow row = impl_->format == BodiesFormat::mpc ? impl_->mpc_row(number, line)
                                                     : impl_->csv_row(number, line);
    if (row.body) {
      impl_->read_body();
    } else {
      impl_->unread(number, line.size());
    }
    return row;
  }
  return {};
}

const char* bodies_format_name(BodiesFormat format) {
  switch (format) {
    case BodiesFormat::mpc:
      return "mpc";
    case BodiesFormat::sbdb:
      return "sbdb";
    case BodiesFormat::csv:
      return "csv";
    case BodiesFormat::detect:
      break;
  }
  return "detect";
}

std::optional<BodiesFormat> parse_bodies_format(const std::string& word) {
  for (BodiesFormat f :
       {BodiesFormat::detect, BodiesFormat::mpc, BodiesFormat::sbdb, BodiesFormat::csv}) {
    if (word == bodies_format_name(f)) {
      return f;
    }
  }
  return std::nullopt;
}

}  // namespace tandem
