#pragma once
// gzip data inflated block by block, in memory that does not grow with the stream (zlib's
// 32 KiB window and the caller's blocks).
//
// Given: compressed bytes as they arrive (give), the caller keeping them alive until
// input_left() is 0; a place for the inflated bytes (inflate).
// Returned: the inflated bytes, member after member: gzip members written one after the
// other (cat a.gz b.gz) are one stream, as gzip -d reads them.
// Throws BodiesError for data that are no gzip member or whose check (CRC-32 and length)
// fails, naming the byte of the compressed stream and zlib's reason. A stream that stops
// inside a member is cut short: ended_cleanly() tells the caller, at the end of its input,
// whether the last member was whole.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tandem::catalogue {

// gzip's magic bytes, 1f 8b, which open every member.
bool gzip_magic(const char* bytes, std::size_t n);

class GzipInflater {
 public:
  GzipInflater();
  ~GzipInflater();
  GzipInflater(const GzipInflater&) = delete;
  GzipInflater& operator=(const GzipInflater&) = delete;

  void give(const char* data, std::size_t n);
  std::size_t input_left() const;
  // Inflates into out, at most n bytes; 0 when more input is needed (or none is left).
  std::size_t inflate(char* out, std::size_t n);
  // Every member begun has ended with its check.
  bool ended_cleanly() const;
  // The compressed bytes taken so far, and the members begun.
  std::uint64_t bytes_in() const;
  std::size_t members() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tandem::catalogue
