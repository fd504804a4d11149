// Catalogue files read block by block with read(2): read errors are errors, a wait for
// input looks at the stop flag, and gzip data are inflated as they come.

#include "tandem/catalogue_input.hpp"

#include <array>
#include <cerrno>
#include <streambuf>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "catalogue/gzip_inflater.hpp"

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

// The bytes of a descriptor, or what they inflate to when they begin with gzip's magic
// bytes: a compressed catalogue is read as it is, never unpacked to disk, in two blocks and
// zlib's window whatever its length.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer(int fd, const StopFlag* stop) : fd_(fd), stop_(stop) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) {
      return traits_type::to_int_type(*gptr());
    }
    if (mode_ == Mode::undecided) {
      decide();
      if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
      }
      if (mode_ == Mode::plain) {
        return traits_type::eof();  // empty: no second read, which a terminal would wait for
      }
    }
    if (mode_ == Mode::plain) {
      const std::size_t n = read_some(raw_.data(), raw_.size());
      if (n == 0) {
        return traits_type::eof();
      }
      setg(raw_.data(), raw_.data(), raw_.data() + n);
      return traits_type::to_int_type(*gptr());
    }
    return inflate_next();
  }

 private:
  enum class Mode { undecided, plain, gzip };

  // Up to n bytes of the descriptor once some are there; 0 at its end. The stop flag is
  // looked at before each block and every tick of the wait.
  std::size_t read_some(char* to, std::size_t n) {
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
      const ssize_t got = ::read(fd_, to, n);
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) {
          continue;
        }
        unreadable(errno);
      }
      return static_cast<std::size_t>(got);
    }
  }

  // The first two bytes tell a gzip stream; a pipe may give them one at a time.
  void decide() {
    std::size_t have = 0;
    while (have < 2) {
      const std::size_t n = read_some(raw_.data() + have, raw_.size() - have);
      if (n == 0) {
        break;
      }
      have += n;
    }
    if (catalogue::gzip_magic(raw_.data(), have)) {
      mode_ = Mode::gzip;
      inflater_ = std::make_unique<catalogue::GzipInflater>();
      inflater_->give(raw_.data(), have);
      return;
    }
    mode_ = Mode::plain;
    setg(raw_.data(), raw_.data(), raw_.data() + have);
  }

  int_type inflate_next() {
    if (!inflated_) {
      inflated_ = std::make_unique<std::array<char, block_bytes>>();
    }
    char* out = inflated_->data();
    for (;;) {
      // A small compressed block may inflate to many: the flag is looked at between them too.
      if (stop_asked(stop_)) {
        throw Stopped();
      }
      const std::size_t n = inflater_->inflate(out, inflated_->size());
      if (n > 0) {
        setg(out, out, out + n);
        return traits_type::to_int_type(*gptr());
      }
      const std::size_t got = read_some(raw_.data(), raw_.size());
      if (got == 0) {
        if (!inflater_->ended_cleanly()) {
          throw BodiesError("the gzip data end inside member " +
                            std::to_string(inflater_->members()) + ", after " +
                            std::to_string(inflater_->bytes_in()) +
                            " compressed bytes: the file is cut short");
        }
        return traits_type::eof();
      }
      inflater_->give(raw_.data(), got);
    }
  }

  int fd_;
  const StopFlag* stop_;
  Mode mode_ = Mode::undecided;
  std::array<char, block_bytes> raw_{};
  std::unique_ptr<catalogue::GzipInflater> inflater_;
  std::unique_ptr<std::array<char, block_bytes>> inflated_;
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
