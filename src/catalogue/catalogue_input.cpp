// Catalogue files read block by block with read(2): read errors are errors, and a wait
// for input looks at the stop flag.

#include "tandem/catalogue_input.hpp"

#include <array>
#include <cerrno>
#include <streambuf>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tandem {
namespace {

constexpr std::size_t block_bytes = 1 << 16;
constexpr int wait_tick_ms = 100;

std::string reason(int error) {
  return std::system_category().message(error);
}

[[noreturn]] void unreadable(int error) {
  throw CatalogueUnreadable("cannot read: " + reason(error), error);
}

class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer(int fd, const StopFlag* stop) : fd_(fd), stop_(stop) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) {
      return traits_type::to_int_type(*gptr());
    }
    for (;;) {
      if (stop_asked(stop_)) {
        throw Stopped();
      }
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, wait_tick_ms);
      if (ready < 0 && errno != EINTR) {
        unreadable(errno);
      }
      if (ready <= 0) {
        continue;  // nothing yet, or a signal: look at the stop flag again
      }
      const ssize_t n = ::read(fd_, block_.data(), block_.size());
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) {
          continue;
        }
        unreadable(errno);
      }
      if (n == 0) {
        return traits_type::eof();
      }
      setg(block_.data(), block_.data(), block_.data() + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  int fd_;
  const StopFlag* stop_;
  std::array<char, block_bytes> block_{};
};

}  // namespace

struct CatalogueInput::Impl {
  std::string name;
  int fd = STDIN_FILENO;
  bool owned = false;
  std::unique_ptr<DescriptorBuffer> buffer;
  std::unique_ptr<std::istream> stream;

  ~Impl() {
    if (owned) {
      ::close(fd);
    }
  }
};

CatalogueInput::CatalogueInput(const std::filesystem::path& path, const StopFlag* stop)
    : impl_(std::make_unique<Impl>()) {
  if (path == "-") {
    impl_->name = "standard input";
  } else {
    impl_->name = path.string();
    // Without O_NONBLOCK, opening a FIFO waits for a writer inside open(2), where
    // neither the stop flag nor a signal handled with SA_RESTART can end the wait; with
    // it the open returns at once and the wait happens in poll(2), tick by tick. The
    // descriptor is made blocking again, so that reading behaves as for any file.
    do {
      impl_->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (impl_->fd < 0 && errno == EINTR && !stop_asked(stop));
    if (impl_->fd < 0) {
      if (stop_asked(stop)) {
        throw Stopped();
      }
      const int error = errno;
      throw CatalogueUnreadable("cannot open: " + reason(error), error);
    }
    impl_->owned = true;
    const int flags = ::fcntl(impl_->fd, F_GETFL);
    if (flags >= 0) {
      ::fcntl(impl_->fd, F_SETFL, flags & ~O_NONBLOCK);
    }
  }
  impl_->buffer = std::make_unique<DescriptorBuffer>(impl_->fd, stop);
  impl_->stream = std::make_unique<std::istream>(impl_->buffer.get());
  // The buffer's exceptions (a read error, a stop) reach the reader instead of being
  // taken for the end of the file.
  impl_->stream->exceptions(std::ios::badbit);
}

CatalogueInput::~CatalogueInput() = default;

std::istream& CatalogueInput::stream() {
  return *impl_->stream;
}

const std::string& CatalogueInput::name() const {
  return impl_->name;
}

}  // namespace tandem
