// The browser's own URL parser (the one its fetch uses): it also turns every IPv4 spelling
// (127.1, 0x7f.1, 2130706433) into dotted quads.
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/net/UrlParts.h"

namespace ty::net {

namespace {
// "scheme\nhost\nport" of an absolute URL, or null when it does not parse.
EM_JS(char*, ty_split_url, (const char* text), {
    let u;
    try { u = new URL(UTF8ToString(text)); } catch (e) { return 0; }
    const scheme = u.protocol.replace(/:$/, '');
    const port = u.port || (scheme === 'https' ? '443' : scheme === 'http' ? '80' : '');
    return stringToNewUTF8(scheme + '\n' + u.hostname + '\n' + port);
});
}  // namespace

bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& port) {
    // The browser quietly drops blanks and control characters that curl refuses.
    if (url.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos) return false;
    char* parts = ty_split_url(url.c_str());
    if (!parts) return false;
    const std::string all = parts;
    std::free(parts);
    const size_t a = all.find('\n'), b = all.find('\n', a + 1);
    scheme = all.substr(0, a);
    host = all.substr(a + 1, b - a - 1);
    port = all.substr(b + 1);
    return true;
}

}  // namespace ty::net
