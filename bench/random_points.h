// The numbers the benchmarks draw their records from: a xorshift generator with a
// fixed start, so that every run and every benchmark (make_inputs' files too) gets
// the same moves and texts.
#pragma once

#include <cstdint>

namespace quib::bench {

class Random {
public:
    // A number from 0 to n - 1.
    int below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return int(uint32_t(state_ >> 16) % uint32_t(n));
    }

private:
    uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace quib::bench
