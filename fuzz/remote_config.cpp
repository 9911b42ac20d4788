// A remote configuration document as a fetch receives it.
#include "FuzzTarget.h"
#include "platform/services/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ty::remote::RemoteConfig::Values values;
    std::string error;
    ty::remote::ParseDocument(FuzzText(data, size), values, error);
    return 0;
}
