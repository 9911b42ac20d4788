#include "platform/core/Random.h"

namespace ty {

namespace {
struct Source {
    uint64_t seed = 1;
    std::mt19937_64 gen{1};
};
Source& S() {
    static Source s;
    return s;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    S().seed = seed;
    S().gen.seed(seed);
}
uint64_t Random::seed() { return S().seed; }

// Own arithmetic rather than <random> distributions, whose output differs between standard
// libraries: the same seed gives the same run everywhere.
float Random::value() {
    uint64_t bits = S().gen() >> 40;  // 24 bits: every value exactly representable
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(S().gen() % span));
}

std::mt19937_64& Random::generator() { return S().gen; }

}  // namespace ty
