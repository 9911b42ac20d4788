// The preference file as Open reads it.
#include "FuzzTarget.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, ty::PrefStore::Value> values;
    std::string error;
    ty::PrefStore::ParseText(FuzzText(data, size), values, error);
    return 0;
}
