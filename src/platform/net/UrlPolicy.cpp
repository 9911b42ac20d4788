/*
 * Parses a URL with libcurl and judges its scheme and host, answering with an empty string or a
 * refusal text. CheckRequestUrl does the whole test and builds the origin; CheckRedirectUrl runs
 * it on the new location and adds the rule that depends on the previous target. The caller's
 * target is written after acceptance, so a refusal leaves it as it was.
 */
#include "platform/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <strings.h>

#include <curl/curl.h>

namespace ty::net {

namespace {

const char* kOnlyHttps = "refused: only https, or http to a loopback address";

// One URL part as text ("" when absent).
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text) out = text;
    // The text is libcurl's allocation and out holds a copy by now; curl_free accepts null, so a
    // failed lookup needs no branch.
    curl_free(text);
    return out;
}

bool IsLoopbackHost(const std::string& host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    // curl has already turned every IPv4 spelling (127.1, 0x7f.1, 2130706433) into dotted quads.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        // libcurl keeps the brackets of an IPv6 host but inet_pton rejects them, so "[::1]" is
        // tested as "::1".
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
               IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace

std::string CheckRequestUrl(const std::string& url, UrlTarget* target) {
    CURLU* u = curl_url();
    if (!u) return "refused: out of memory";
    std::string scheme, host, port;
    const bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (parsed) {
        scheme = Part(u, CURLUPART_SCHEME);
        host = Part(u, CURLUPART_HOST);
        port = Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(u);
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
    if (why.empty() && !t.https && from.https) why = kOnlyHttps;
    if (!why.empty()) return "redirect " + why;
    *target = t;
    return {};
}

}  // namespace ty::net
