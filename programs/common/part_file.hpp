#pragma once
// The parts of a run made in pieces (--shard I/N: the places i, 1-based, with
// (i - 1) mod N == I - 1, of a scan's resonances or a survey's bodies), and their merge
// into the catalogue one process writes. tandem-scan and tandem-survey each describe their
// parts with a PartKind; the part line, its reading and the merge are written once, here.
//
// A part opens with its part line, naming the run it belongs to: the JSON object
// {"<key>": {"shard": I, "shards": N, <identity>}} in JSON Lines, the same object after
// "<csv prefix>" in CSV, whose header row follows. The identity is everything that decides
// the rows (the program's version, the format, the options, the input); parts merge only
// with parts of the same identity. Then come the part's entries in place order, read by the
// program's own EntryReader: each entry is the rows of one place, copied as written, so
// that the merged catalogue is byte for byte the one a single process writes.
//
// A part is untrusted input (anyone may have cut, edited or forged it): the part line is
// parsed only within a nesting depth, the CSV header row must be the catalogue's, and the
// program's reader refuses every line it would not have written.
//
// The merge reads the parts as streams, in memory that does not grow with them, and twice:
// one part after the other to check each and that they are the N parts of one run, each
// once and complete; then all together to copy the entries in place order. A refused merge
// thus writes nothing.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalogue.hpp"
#include "common/shard.hpp"

namespace tandem::common {

// A merge that cannot be done; what() says why, naming the file where there is one.
class MergeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of a part: the place it stands for and its rows, each with its line end (none
// for a place that gave no row). At the part's end, `end` is set and `place` is the number
// of places of the whole run, as the part knows it.
struct PartEntry {
  long long place = 0;
  std::string rows;
  bool end = false;
  int line = 0;  // where the entry starts in its part, for refusals
};

class PartStream;

// A program's reader of the entries that follow the head of one of its parts. The merge
// checks that they come in the part's place order and that none is missing.
class EntryReader {
 public:
  virtual ~EntryReader() = default;
  // The next entry, or the end; refuses (PartStream::refuse) what the program never writes.
  virtual PartEntry next() = 0;
};

// How one program's parts look. Every member is set by the program.
struct PartKind {
  std::string program;     // "tandem-scan", in refusals
  std::string run;         // "scan": "not from the same scan as <file>"
  std::string place_noun;  // "index": "line 7: index 7 where index 4 was due"
  std::string key;         // the part line's member, "tandem_scan_part"
  std::string csv_prefix;  // before the part line in CSV, "# tandem-scan part "
  int max_depth = 4;       // the part line's nesting, itself counted
  // Why an identity is not one the program writes; empty when it is.
  std::function<std::string(const nlohmann::ordered_json&)> malformed;
  // The catalogue's columns for an identity the program writes.
  std::function<std::vector<std::string>(const nlohmann::ordered_json&)> columns;
  // The first difference between two identities, in words ("the input file differs").
  std::function<std::string(const nlohmann::ordered_json&, const nlohmann::ordered_json&)>
      difference;
  // A part's name in refusals ("part 2/3").
  std::function<std::string(const Shard&)> name;
  // The reader of a part's entries, once its head is read.
  std::function<std::unique_ptr<EntryReader>(PartStream&)> entries;
};

// The part line of part `shard` of a run, with its line end.
std::string part_line(const PartKind& kind, const nlohmann::ordered_json& identity,
                      const Shard& shard, Format format);

// One part being read: its head (part line and CSV header row) at construction, then its
// lines one at a time.
class PartStream {
 public:
  // Refuses a part that is not a regular file or cannot be read.
  PartStream(const PartKind& kind, const std::filesystem::path& file);
  // A part already open; `file` names it in refusals.
  PartStream(const PartKind& kind, std::istream& in, const std::filesystem::path& file);
  ~PartStream();
  PartStream(const PartStream&) = delete;
  PartStream& operator=(const PartStream&) = delete;

  const std::filesystem::path& file() const { return file_; }
  const nlohmann::ordered_json& identity() const { return identity_; }  // without the shard
  const Shard& shard() const { return shard_; }
  Format format() const { return format_; }
  const std::vector<std::string>& columns() const { return columns_; }

  // The next line without its end; false after the last. `whole`: it had its line end.
  bool next_line(std::string& line, bool& whole);
  int line_number() const { return line_number_; }  // of the line last read, 1-based
  [[noreturn]] void refuse(const std::string& why) const;

 private:
  void read_head(const PartKind& kind);

  std::filesystem::path file_;
  std::unique_ptr<std::istream> owned_;
  std::istream* in_ = nullptr;
  nlohmann::ordered_json identity_;
  Shard shard_;
  Format format_ = Format::csv;
  std::vector<std::string> columns_;
  int line_number_ = 0;
};

// Checks that the parts are the N parts of one run, each once and complete, then writes the
// merged catalogue through `write` (its header row first, then every entry in place order).
void merge_parts(const PartKind& kind, const std::vector<std::filesystem::path>& parts,
                 const std::function<void(std::string_view)>& write);

// tandem-<program> merge: the merged catalogue into `output` (empty: standard output), a
// file that appears whole or not at all. A stop signal while it is written under its
// temporary name waits until the file is whole. Throws MergeRefused or OutputFailure.
void merge_command(const PartKind& kind, const std::vector<std::filesystem::path>& parts,
                   const std::filesystem::path& output);

}  // namespace tandem::common
