// settings.json checked against the program's declared names, then every value read back.
#include "FuzzTarget.h"
#include "app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        ty::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    ty::Settings::Reset();
    app::RequireBuildSettings();
    std::string error;
    if (ty::Settings::LoadText("settings.json", FuzzText(data, size), error))
        for (const std::string& name : ty::Settings::Names()) ty::Settings::ToText(name);
    return 0;
}
