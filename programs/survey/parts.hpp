#pragma once
// A survey run in pieces (--shard I/N: the bodies whose 1-based place i in the file has
// (i - 1) mod N == I - 1): tandem-survey's parts, merged by common/part_file.hpp into the
// catalogue one process writes.
//
// A part is not a catalogue: it opens with its part line ({"tandem_survey_part": {...}},
// after "# tandem-survey part " in CSV, whose header row follows), then before each body's
// rows a line {"tandem_survey_body": i} ("# body i" in CSV), and ends with
// {"tandem_survey_end": n} ("# end n"), n the number of bodies in the file, written only when
// the part is complete. A body left out (it could not be surveyed) has its body line and no
// row. The identity holds the version, the format, the options that decide the rows, the
// planets file's bytes, and the bodies file's length and FNV-1a hash.

#include <filesystem>
#include <string>

#include "common/catalogue.hpp"
#include "common/part_file.hpp"
#include "nlohmann/json.hpp"

namespace tandem::survey_program {

using PartShard = common::Shard;

// The identity's members other than the shard; filled by the caller.
using SurveyIdentity = nlohmann::ordered_json;

std::string part_first_line(const SurveyIdentity& id, const PartShard& shard,
                            common::Format format);
std::string part_body_line(std::size_t body, common::Format format);  // 1-based
std::string part_end_line(std::size_t bodies, common::Format format);

// The length and FNV-1a 64-bit hash of a file's bytes, as "<length>:<hex>".
std::string file_fingerprint(const std::filesystem::path& file);

// tandem-survey's parts for the merge: each entry is one body's rows.
const common::PartKind& part_kind();

}  // namespace tandem::survey_program
