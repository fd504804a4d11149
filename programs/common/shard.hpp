#pragma once
// Part I of N of a run made in pieces (--shard I/N): the places i, 1-based, of the run's
// resonances or bodies with (i - 1) mod N == I - 1.

namespace tandem::common {

struct Shard {
  int index = 1;  // I, from 1 to count
  int count = 1;  // N
};

}  // namespace tandem::common
