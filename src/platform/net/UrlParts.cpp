/*
 * Splits a URL with libcurl's parser: SplitUrl loads it into a handle and Part copies each
 * component out.
 */
#include "platform/net/UrlParts.h"

#include <curl/curl.h>

namespace ty::net {

namespace {
// One URL part as text ("" when absent).
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text) out = text;
    // libcurl allocated the text, so it is released here after the copy; null is accepted.
    curl_free(text);
    return out;
}
}  // namespace

bool SplitUrl(const std::string& url, std::string& scheme, std::string& host, std::string& port) {
    CURLU* u = curl_url();
    if (!u) return false;
    const bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (parsed) {
        scheme = Part(u, CURLUPART_SCHEME);
        host = Part(u, CURLUPART_HOST);
        port = Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(u);
    return parsed;
}

}  // namespace ty::net
