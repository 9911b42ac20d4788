#pragma once
// Keeps Mesa's driver libraries mapped after SDL closes them, so that LeakSanitizer can name the
// allocations Mesa never frees (and tests/lsan.supp can suppress them) instead of reporting
// them from an unknown module.
#include <dlfcn.h>

namespace tytest {

inline void KeepGlDriversLoaded() {
    static const bool once = [] {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)once;
}

}  // namespace tytest
