#include "common/part_file.hpp"

#include <fstream>
#include <map>

#include "common/held_signals.hpp"
#include "common/output_file.hpp"
#include "common/regular_file.hpp"
#include "common/untrusted_json.hpp"

namespace tandem::common {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

bool member_is(const ordered_json& object, const char* key, bool (ordered_json::*test)() const) {
  return object.contains(key) && (object[key].*test)();
}

// Why a part line's members shared by every program are not as written; empty when they are.
std::string malformed_head(const ordered_json& line) {
  using J = ordered_json;
  for (const char* key : {"shard", "shards"}) {
    if (!member_is(line, key, &J::is_number_integer) || line[key].get<long long>() < 1 ||
        line[key].get<long long>() > 1'000'000'000) {
      return std::string("its ") + key + " is not a whole number from 1 on";
    }
  }
  if (line["shard"].get<long long>() > line["shards"].get<long long>()) {
    return "it names part " + std::to_string(line["shard"].get<long long>()) + "/" +
           std::to_string(line["shards"].get<long long>());
  }
  if (!member_is(line, "version", &J::is_string) || !member_is(line, "format", &J::is_string) ||
      (line["format"] != "csv" && line["format"] != "jsonl")) {
    return "its version or format is missing or not of this program";
  }
  return {};
}

// The number of places i <= total with (i - 1) mod N == I - 1.
long long places_of(const Shard& shard, long long total) {
  return total < shard.index ? 0 : (total - shard.index) / shard.count + 1;
}

// Reads one part whole, checking that its entries are its places in order up to its end;
// returns the number of places of the run the part ends with.
long long check_entries(const PartKind& kind, PartStream& part) {
  const Shard& shard = part.shard();
  const std::unique_ptr<EntryReader> reader = kind.entries(part);
  const auto noun = [&](long long place) { return kind.place_noun + " " + std::to_string(place); };
  long long due = shard.index;
  for (;;) {
    const PartEntry entry = reader->next();
    const std::string where = "line " + std::to_string(entry.line);
    if (entry.end) {
      if (due - shard.count > entry.place) {
        part.refuse("the run ends after " + noun(entry.place) + ", but the part holds " +
                    noun(due - shard.count));
      }
      if (entry.place >= due) {
        const long long all = places_of(shard, entry.place);
        const long long missing = all - places_of(shard, due - 1);
        part.refuse(kind.name(shard) + " lacks " + std::to_string(missing) + " of its " +
                    std::to_string(all) + " entries, from " + noun(due) +
                    " on (was its run interrupted?)");
      }
      return entry.place;
    }
    if (entry.place != due) {
      if (entry.place < 1 || (entry.place - shard.index) % shard.count != 0) {
        part.refuse(where + " holds " + noun(entry.place) + ", which is not one of " +
                    kind.name(shard));
      }
      part.refuse(where + ": " + noun(entry.place) + " where " + noun(due) + " was due");
    }
    due += shard.count;
  }
}

// The parts checked one after the other, then against each other; in shard order.
std::vector<fs::path> checked_parts(const PartKind& kind, const std::vector<fs::path>& files) {
  if (files.empty()) {
    throw MergeRefused("no parts to merge");
  }
  struct Checked {
    fs::path file;
    ordered_json identity;
    Shard shard;
    long long places = 0;
  };
  std::vector<Checked> parts;
  for (const fs::path& file : files) {
    PartStream part(kind, file);
    const long long places = check_entries(kind, part);
    parts.push_back({file, part.identity(), part.shard(), places});
  }
  const Checked& first = parts.front();
  std::map<int, const Checked*> by_shard;
  for (const Checked& part : parts) {
    const auto refuse = [&](const std::string& why) {
      throw MergeRefused(part.file.string() + ": " + why);
    };
    if (part.shard.count != first.shard.count || part.identity != first.identity) {
      refuse("not from the same " + kind.run + " as " + first.file.string() + ": " +
             (part.shard.count != first.shard.count
                  ? std::string("the number of parts differs")
                  : kind.difference(first.identity, part.identity)));
    }
    const auto [at, fresh] = by_shard.emplace(part.shard.index, &part);
    if (!fresh) {
      refuse(kind.name(part.shard) + " is given twice (also " + at->second->file.string() + ")");
    }
    if (part.places != first.places) {
      refuse("ends after " + std::to_string(part.places) + " places, " + first.file.string() +
             " after " + std::to_string(first.places) + ": it does not end where the other " +
             "parts do");
    }
  }
  for (int shard = 1; shard <= first.shard.count; ++shard) {
    if (by_shard.count(shard) == 0) {
      throw MergeRefused(kind.name({shard, first.shard.count}) + " is missing");
    }
  }
  std::vector<fs::path> ordered;
  for (const auto& [shard, part] : by_shard) {
    ordered.push_back(part->file);
  }
  return ordered;
}

// The checked parts' entries in place order, after the header row.
void copy_parts(const PartKind& kind, const std::vector<fs::path>& ordered,
                const std::function<void(std::string_view)>& write) {
  std::vector<std::unique_ptr<PartStream>> parts;
  std::vector<std::unique_ptr<EntryReader>> readers;
  for (const fs::path& file : ordered) {
    parts.push_back(std::make_unique<PartStream>(kind, file));
    readers.push_back(kind.entries(*parts.back()));
  }
  write(Catalogue(parts.front()->format(), parts.front()->columns()).header());
  const std::size_t n = parts.size();
  for (long long place = 1;; ++place) {
    const std::size_t at = static_cast<std::size_t>(place - 1) % n;
    const PartEntry entry = readers[at]->next();
    if (entry.end) {
      return;
    }
    // The parts were whole when checked; one changed since is refused where it differs.
    if (entry.place != place) {
      parts[at]->refuse("changed while it was merged");
    }
    write(entry.rows);
  }
}

}  // namespace

std::string part_line(const PartKind& kind, const ordered_json& identity, const Shard& shard,
                      Format format) {
  ordered_json members = {{"shard", shard.index}, {"shards", shard.count}};
  for (const auto& [key, value] : identity.items()) {
    members[key] = value;
  }
  const std::string json = json_text(ordered_json{{kind.key, members}});
  return (format == Format::csv ? kind.csv_prefix + json : json) + "\n";
}

PartStream::PartStream(const PartKind& kind, const fs::path& file) : file_(file) {
  if (const auto why = not_a_regular_file(file)) {
    refuse(*why);
  }
  owned_ = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*owned_) {
    refuse("cannot be read");
  }
  in_ = owned_.get();
  read_head(kind);
}

PartStream::PartStream(const PartKind& kind, std::istream& in, const fs::path& file)
    : file_(file), in_(&in) {
  read_head(kind);
}

PartStream::~PartStream() = default;

bool PartStream::next_line(std::string& line, bool& whole) {
  if (!std::getline(*in_, line)) {
    return false;
  }
  ++line_number_;
  whole = !in_->eof();
  return true;
}

void PartStream::refuse(const std::string& why) const {
  throw MergeRefused(file_.string() + ": " + why);
}

void PartStream::read_head(const PartKind& kind) {
  std::string first;
  bool whole = false;
  next_line(first, whole);
  std::string_view json = first;
  if (first.rfind(kind.csv_prefix, 0) == 0) {
    json.remove_prefix(kind.csv_prefix.size());
  }
  const auto head = parse_untrusted_json(json, kind.max_depth);
  const char* key = kind.key.c_str();
  if (!head || !head->is_object() || !head->contains(key) || !(*head)[key].is_object()) {
    refuse("not a part of a " + kind.program + " run with --shard (its first line does not say " +
           "which " + kind.run + " it belongs to)");
  }
  identity_ = (*head)[key];
  std::string why = malformed_head(identity_);
  if (why.empty()) {
    shard_ = {identity_["shard"].get<int>(), identity_["shards"].get<int>()};
    identity_.erase("shard");
    identity_.erase("shards");
    why = kind.malformed(identity_);
  }
  if (!why.empty()) {
    refuse("its part line is not one " + kind.program + " writes: " + why);
  }
  format_ = identity_["format"] == "jsonl" ? Format::jsonl : Format::csv;
  if ((format_ == Format::csv) != (json.size() != first.size())) {
    refuse("its part line does not match its format");
  }
  columns_ = kind.columns(identity_);
  if (format_ == Format::csv) {
    std::string header;
    if (!next_line(header, whole) || !whole ||
        header + "\n" != Catalogue(Format::csv, columns_).header()) {
      refuse("its second line is not the catalogue's header row");
    }
  }
}

void merge_parts(const PartKind& kind, const std::vector<fs::path>& files,
                 const std::function<void(std::string_view)>& write) {
  copy_parts(kind, checked_parts(kind, files), write);
}

void merge_command(const PartKind& kind, const std::vector<fs::path>& parts,
                   const fs::path& output) {
  // Checked before the output is touched, with nothing held: a stop ends the merge at once.
  const std::vector<fs::path> ordered = checked_parts(kind, parts);
  // While the catalogue is written under its temporary name, a stop signal waits: it ends
  // the program once the file is whole or removed.
  HeldStopSignals held;
  OutputFile out(output, parts);
  if (out.written_through()) {
    held.release();  // a pipe may block: stay stoppable
  }
  copy_parts(kind, ordered, [&](std::string_view text) { out.write(text); });
  out.commit();
}

}  // namespace tandem::common
