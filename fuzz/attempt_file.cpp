// A replay file as --replay and the best-attempt store read it; what decodes encodes back to the
// same bytes.
#include <cstdlib>

#include "FuzzTarget.h"
#include "replay/AttemptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = FuzzText(data, size);
    replay::Attempt a;
    std::string error;
    if (replay::DecodeAttempt(bytes, a, error) && replay::EncodeAttempt(a) != bytes) std::abort();
    return 0;
}
