/*
 * Converts event records between three forms: the struct, a one-line JSON object for storage, and
 * the request body for a collector. QueueLine and ParseQueueLine are a pair and must agree on keys
 * and types, or stored events are rejected when read back. EncodeOtlpLogs goes one way only. The
 * functions share no state.
 */
#include "platform/services/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"

namespace ty::analytics {

using nlohmann::json;

// Time 1500, name "start" and session "ab" give {"name":"start","session":"ab","t":"1500"}. The
// time is text, which keeps all 64 bits in readers that hold numbers as doubles. An unset user id
// is left out.
std::string QueueLine(const EventRecord& e) {
    json j = {{"t", std::to_string(e.unixNanos)}, {"name", e.name}, {"session", e.session}};
    if (!e.userId.empty()) j["user_id"] = e.userId;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ParseQueueLine(const std::string& line, EventRecord& out) {
    // With exceptions off, malformed text yields a discarded value, which the is_object check
    // turns away like any other non-object.
    json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    auto t = j.find("t");
    auto name = j.find("name");
    auto session = j.find("session");
    if (t == j.end() || !t->is_string() || name == j.end() || !name->is_string() ||
        session == j.end() || !session->is_string())
        return false;
    EventRecord e;
    try {
        size_t used = 0;
        const std::string& text = t->get_ref<const std::string&>();
        e.unixNanos = std::stoll(text, &used);
        // stoll stops at the first non-digit, so "12x" would pass as 12 without this comparison.
        // Text with no number, or one too large for 64 bits, throws and ends in the catch.
        if (used != text.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    e.name = name->get<std::string>();
    e.session = session->get<std::string>();
    // Optional, matching QueueLine; a missing or non-string value leaves the id empty and the line
    // valid.
    if (auto u = j.find("user_id"); u != j.end() && u->is_string()) e.userId = u->get<std::string>();
    // Assigned only after every check, so a rejected line leaves the caller's record unchanged.
    out = std::move(e);
    return true;
}

namespace {
// Attribute("user.id", "ann") gives {"key":"user.id","value":{"stringValue":"ann"}}.
json Attribute(const char* key, const std::string& value) {
    return {{"key", key}, {"value", {{"stringValue", value}}}};
}
}  // namespace

std::string EncodeOtlpLogs(const std::vector<EventRecord>& events) {
    json records = json::array();
    for (const EventRecord& e : events) {
        json attributes = json::array();
        if (!e.userId.empty()) attributes.push_back(Attribute("user.id", e.userId));
        attributes.push_back(Attribute("session.id", e.session));
        // 64-bit nanosecond times travel as decimal strings in OTLP JSON.
        const std::string nanos = std::to_string(e.unixNanos);
        records.push_back({{"timeUnixNano", nanos},
                           {"observedTimeUnixNano", nanos},
                           {"severityNumber", 9},
                           {"severityText", "INFO"},
                           {"body", {{"stringValue", e.name}}},
                           {"attributes", attributes}});
    }
    json resource = {{"attributes", json::array({Attribute("service.name", "truckyard"),
                                                 Attribute("service.version", Application::version())})}};
    json scope = {{"name", "truckyard.analytics"}, {"version", Application::version()}};
    json body = {{"resourceLogs",
                  json::array({{{"resource", resource},
                                {"scopeLogs", json::array({{{"scope", scope}, {"logRecords", records}}})}}})}};
    // Replaces invalid UTF-8 instead of throwing, so one odd user id cannot block its whole batch.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace ty::analytics
