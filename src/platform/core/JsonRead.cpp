#include "platform/core/JsonRead.h"

#include <algorithm>
#include <stdexcept>

namespace ty {

namespace {

struct TooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Drops the library's "[json.exception.parse_error.N] " tag: the rest says it all.
std::string WithoutTag(const std::string& what) {
    auto tag = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) return what.substr(tag + 2);
    return what;
}

// Line and column (1-based) of a byte offset.
std::string PlaceOf(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& reason, int maxDepth) {
    using nlohmann::json;
    json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep("nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    try {
        out = json::parse(text, limit);
        return true;
    } catch (const json::parse_error& e) {
        // The library's message already names the line and column.
        reason = WithoutTag(e.what());
    } catch (const json::out_of_range& e) {
        // A number too large for a double: the message quotes it, so find where it stands.
        std::string what = WithoutTag(e.what());
        std::string place;
        auto q1 = what.find('\''), q2 = what.rfind('\'');
        if (q1 != std::string::npos && q2 > q1) {
            auto at = text.find(what.substr(q1 + 1, q2 - q1 - 1));
            if (at != std::string::npos) place = PlaceOf(text, at) + ": ";
        }
        reason = place + what;
    } catch (const json::exception& e) {
        reason = WithoutTag(e.what());
    } catch (const TooDeep& e) {
        reason = e.what();
    }
    out = json();
    return false;
}

std::string JsonExcerpt(const nlohmann::json& value, size_t limit) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

}  // namespace ty
