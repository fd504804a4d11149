#include "common/regular_file.hpp"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace tandem::common {

std::optional<std::string> not_a_regular_file(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    return "cannot be opened: " + std::system_category().message(errno);
  }
  if (!S_ISREG(st.st_mode)) {
    return std::string("is not a regular file");
  }
  return std::nullopt;
}

}  // namespace tandem::common
