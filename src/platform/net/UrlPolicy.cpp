/*
 * Decides whether a URL may be requested, answering with an empty string or the reason for
 * refusal. CheckRequestUrl splits the URL and classifies its host; CheckRedirectUrl puts the new
 * address through the same check, then compares it with the target it came from.
 */
#include "platform/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <strings.h>

#include "platform/net/UrlParts.h"

namespace ty::net {

namespace {

const char* kOnlyHttps = "refused: only https, or http to a loopback address";

bool IsLoopbackHost(const std::string& host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    // The URL parser has already turned every IPv4 spelling (127.1, 0x7f.1, 2130706433) into dotted quads.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    // An IPv6 host arrives in brackets, which inet_pton does not take: "[::1]" is tested as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
               IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace

std::string CheckRequestUrl(const std::string& url, UrlTarget* target) {
    std::string scheme, host, port;
    const bool parsed = SplitUrl(url, scheme, host, port);
    if (!parsed) return "refused: not a valid absolute URL";
    if (scheme != "https" && scheme != "http") return kOnlyHttps;
    if (host.empty()) return "refused: the URL has no host";
    UrlTarget t{scheme == "https", IsLoopbackHost(host), scheme + "://" + host + ":" + port};
    if (!t.https && !t.loopback) return kOnlyHttps;
    if (target) *target = t;
    return {};
}

std::string CheckRedirectUrl(const UrlTarget& from, const std::string& url, UrlTarget* target) {
    UrlTarget t;
    std::string why = CheckRequestUrl(url, &t);
    // Plain http that gets this far is loopback, so this only adds the step down from https.
    if (why.empty() && !t.https && from.https) why = kOnlyHttps;
    if (!why.empty()) return "redirect " + why;
    *target = t;
    return {};
}

}  // namespace ty::net
