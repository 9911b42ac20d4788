#pragma once
// One analytics event as it is queued for upload, its line in the on-disk upload queue, and the
// OTLP/HTTP JSON body (an ExportLogsServiceRequest) that carries a batch of them to a collector.
#include <cstdint>
#include <string>
#include <vector>

namespace ty::analytics {

struct EventRecord {
    std::int64_t unixNanos = 0;
    std::string name;
    std::string session;
    std::string userId;  // empty: not set
};

std::string QueueLine(const EventRecord& e);
bool ParseQueueLine(const std::string& line, EventRecord& out);

// One resource ("service.name" = "truckyard"), one scope, one log record an event: the event
// name as the body, "user.id" (when set) and "session.id" as attributes.
std::string EncodeOtlpLogs(const std::vector<EventRecord>& events);

}  // namespace ty::analytics
