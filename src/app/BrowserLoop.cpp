#include "app/BrowserLoop.h"

// Native builds have no page: these are never reached there.
namespace app {

bool InBrowser() { return false; }
int RunInBrowser(const RuntimeOptions&, long long) { return -1; }

}  // namespace app
