// The truck catalogue as the game loads it.
#include "FuzzTarget.h"
#include "content/TruckCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<content::TruckEntry> trucks;
    std::string error;
    content::LoadTruckCatalogText("trucks.json", FuzzText(data, size), trucks, error);
    return 0;
}
