#pragma once
// An absolute URL's scheme, host and port (the scheme's default when none is written), read by
// the parser of whatever carries the transfer: libcurl natively, the browser in the web build. So
// the host checked is the host the transfer connects to.
#include <string>

namespace ty::net {

// False when `url` is not a valid absolute URL.
bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& port);

}  // namespace ty::net
