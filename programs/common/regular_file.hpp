#pragma once
// Files a run must read whole and may read more than once: the parts of a sharded run
// (merged), and the bodies file that every shard of a survey reads. A device, a FIFO or
// a directory is none of these: /dev/zero never ends, a FIFO gives its lines to one
// reader only, a directory has no lines; each is refused before it is read.

#include <filesystem>
#include <optional>
#include <string>

namespace tandem::common {

// Why `file` cannot serve as such a file ("cannot be opened: No such file or directory",
// "is not a regular file"), or nullopt when it is a regular file (through links).
std::optional<std::string> not_a_regular_file(const std::filesystem::path& file);

}  // namespace tandem::common
