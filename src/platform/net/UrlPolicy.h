#pragma once
// Which URLs a request may reach: https anywhere; plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost), for local tools and tests. URLs are read with libcurl's own URL
// parser, so the host checked here is the host the transfer connects to.
#include <string>

namespace ty::net {

struct UrlTarget {
    bool https = false;
    bool loopback = false;
    std::string origin;  // scheme://host:port, to tell when a redirect leaves the server
};

// "" when `url` may be requested (and `target` filled in), else why not.
std::string CheckRequestUrl(const std::string& url, UrlTarget* target = nullptr);

// "" when a response from `from` may redirect to `url`: https anywhere, or http from loopback
// http to loopback http (never a step down from https, never out of the machine over http).
std::string CheckRedirectUrl(const UrlTarget& from, const std::string& url, UrlTarget* target);

}  // namespace ty::net
