#include "catalogue/gzip_inflater.hpp"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "tandem/bodies.hpp"

namespace tandem::catalogue {
namespace {

// zlib's window of 2^15 bytes, and 16 added for the gzip wrapper alone (its header, CRC-32
// and length checked), not zlib's own or raw deflate data.
constexpr int gzip_window_bits = 15 + 16;

}  // namespace

bool gzip_magic(const char* bytes, std::size_t n) {
  return n >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

struct GzipInflater::State {
  z_stream z{};
  bool ended = false;  // the member begun last has ended
  std::size_t members = 1;
  std::uint64_t taken = 0;  // compressed bytes given and consumed

  State() {
    if (inflateInit2(&z, gzip_window_bits) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~State() { inflateEnd(&z); }

  [[noreturn]] void corrupt(const char* why) const {
    throw BodiesError("the gzip data are corrupt near byte " + std::to_string(taken + 1) +
                      " of the compressed file (member " + std::to_string(members) +
                      "): " + (why ? why : "zlib gives no reason"));
  }
};

GzipInflater::GzipInflater() : state_(std::make_unique<State>()) {}

GzipInflater::~GzipInflater() = default;

void GzipInflater::give(const char* data, std::size_t n) {
  // zlib counts in unsigned int; a caller's block is far smaller.
  if (n > std::numeric_limits<uInt>::max()) {
    throw std::length_error("a block too large for zlib");
  }
  state_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  state_->z.avail_in = static_cast<uInt>(n);
}

std::size_t GzipInflater::input_left() const {
  return state_->z.avail_in;
}

std::size_t GzipInflater::inflate(char* out, std::size_t n) {
  State& s = *state_;
  s.z.next_out = reinterpret_cast<Bytef*>(out);
  s.z.avail_out = static_cast<uInt>(std::min<std::size_t>(n, std::numeric_limits<uInt>::max()));
  const uInt room = s.z.avail_out;
  for (;;) {
    if (s.ended) {
      if (s.z.avail_in == 0) {
        break;
      }
      // Another member follows the one that ended.
      if (inflateReset(&s.z) != Z_OK) {
        throw std::logic_error("inflateReset");
      }
      s.ended = false;
      ++s.members;
    }
    const uInt before = s.z.avail_in;
    const int status = ::inflate(&s.z, Z_NO_FLUSH);
    s.taken += before - s.z.avail_in;
    if (status == Z_STREAM_END) {
      s.ended = true;
      if (s.z.avail_out == 0) {
        break;
      }
      continue;
    }
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
      s.corrupt(s.z.msg);
    }
    if (status == Z_MEM_ERROR) {
      throw std::bad_alloc();
    }
    // Z_OK or Z_BUF_ERROR: the block is full, or the input is spent.
    if (status != Z_OK && status != Z_BUF_ERROR) {
      throw std::logic_error("inflate: " + std::to_string(status));
    }
    break;
  }
  return room - s.z.avail_out;
}

bool GzipInflater::ended_cleanly() const {
  return state_->ended && state_->z.avail_in == 0;
}

std::uint64_t GzipInflater::bytes_in() const {
  return state_->taken;
}

std::size_t GzipInflater::members() const {
  return state_->members;
}

}  // namespace tandem::catalogue
