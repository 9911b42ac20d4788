// A level file as the game loads it.
#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "content/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::LevelEntry entry;
    std::string error;
    content::LoadLevelText("fuzz.json", FuzzText(data, size), entry, error);
    return 0;
}
