// The remote document's reader, the client-side fetch window and Retry-After: pure pieces, so
// their edge cases are checked here without a server.
#include <gtest/gtest.h>

#include "platform/services/FetchThrottle.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/WebAnswer.h"

namespace {

using ty::remote::FetchThrottle;
using ty::remote::ParseDocument;
using Values = ty::remote::RemoteConfig::Values;

TEST(RemoteDocument, AnObjectOfStringsIsRead) {
    Values out;
    std::string error;
    // Names and values outside ASCII come through unchanged, and an empty value is kept as an
    // entry instead of being dropped.
    ASSERT_TRUE(ParseDocument(R"({"MainMenu":"false","APPID":"ca-app-pub-1~2","empty":"","ü":"é"})", out, error))
        << error;
    EXPECT_EQ(out, (Values{{"MainMenu", "false"}, {"APPID", "ca-app-pub-1~2"}, {"empty", ""}, {"ü", "é"}}));
    // Reads into the map filled above: a successful read replaces the contents, so an empty object
    // leaves it empty.
    ASSERT_TRUE(ParseDocument("{}", out, error));
    EXPECT_TRUE(out.empty());
}

TEST(RemoteDocument, AnythingElseIsRefusedWithItsReasonAndLeavesTheOutputAlone) {
    struct Case {
        std::string bytes;
        std::string reason;  // part of the error text
    };
    // The byte position counts from 0: the text before the bad byte takes up bytes 0 to 14, so it
    // is byte 15. That literal is split because a raw string would not turn \xff into a byte. The
    // last case wraps the full limit in 8 more bytes of JSON, so it is 8 bytes over.
    const Case cases[] = {
        {R"(["MainMenu","false"])", "an array"},
        {R"({"MainMenu":1})", "\"MainMenu\" is a number"},
        {R"({"MainMenu":true})", "\"MainMenu\" is a boolean"},
        {R"({"MainMenu":null})", "\"MainMenu\" is null"},
        {R"({"MainMenu":{"a":"b"}})", "\"MainMenu\" is an object"},
        {R"("just text")", "a string"},
        {"42", "a number"},
        {R"({"MainMenu":"false")", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"MainMenu":"fa)" "\xff" R"(lse"})", "not valid UTF-8 (byte 15)"},
        {"{\"a\":\"\xc0\xaf\"}", "not valid UTF-8"},           // overlong '/'
        {"{\"a\":\"\xed\xa0\x80\"}", "not valid UTF-8"},       // a surrogate
        {R"({"a":"\ud800"})", "not valid JSON"},               // a lone escaped surrogate
        {"{\"a\":\"" + std::string(ty::remote::kMaxDocumentBytes, 'x') + "\"}", "over the limit"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so a reader that cleared or partly wrote the output before refusing
        // would be noticed.
        Values out{{"kept", "yes"}};
        std::string error;
        // Cuts the document to 40 bytes, since the oversized case would flood the failure message.
        EXPECT_FALSE(ParseDocument(c.bytes, out, error)) << c.bytes.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error;
        EXPECT_EQ(out, (Values{{"kept", "yes"}}));
    }
}

TEST(RemoteDocument, ADocumentOfExactlyTheLimitIsAccepted) {
    const std::string head = R"({"a":")", tail = R"("})";
    // The limit covers the whole document, not just the value: 6 bytes of head and 2 of tail leave
    // room for the limit less 8.
    const std::string doc = head + std::string(ty::remote::kMaxDocumentBytes - head.size() - tail.size(), 'x') + tail;
    Values out;
    std::string error;
    EXPECT_TRUE(ParseDocument(doc, out, error)) << error;
}

TEST(FetchThrottle, TheSixthFetchWithinAMinuteWaitsForTheOldestToLeaveTheWindow) {
    using namespace std::chrono_literals;
    FetchThrottle throttle;
    const auto t0 = std::chrono::system_clock::time_point{} + 1000h;
    FetchThrottle::TimePoint until;
    // Admitted at 0, 10, 20, 30 and 40 s, which fills the window of five.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(throttle.Admit(t0 + i * 10s, until)) << i;
    ASSERT_FALSE(throttle.Admit(t0 + 50s, until));
    // The oldest fetch, at 0 s, leaves the window at 60 s, and a refused call reports that time
    // through until.
    EXPECT_EQ(until, t0 + 60s);
    // Held back until then, without counting; then the window has room for one again.
    EXPECT_FALSE(throttle.Admit(t0 + 59s, until));
    // The end itself is open: exactly 60 s after the oldest fetch its place is free.
    EXPECT_TRUE(throttle.Admit(t0 + 60s, until));
    EXPECT_FALSE(throttle.Admit(t0 + 61s, until));
    // The window now holds 10, 20, 30, 40 and 60 s, so the next place comes free at 10 + 60 = 70
    // s.
    EXPECT_EQ(until, t0 + 70s);
}

TEST(FetchThrottle, AServerThrottleHoldsFetchesBackAndALaterEndWins) {
    using namespace std::chrono_literals;
    FetchThrottle throttle;
    const auto t0 = std::chrono::system_clock::time_point{} + 1000h;
    FetchThrottle::TimePoint until;
    throttle.ThrottleUntil(t0 + 120s);
    // An earlier end must not shorten a throttle already set; at 100 s, long past this one,
    // fetches are still refused.
    throttle.ThrottleUntil(t0 + 30s);
    EXPECT_FALSE(throttle.Admit(t0 + 100s, until));
    EXPECT_EQ(until, t0 + 120s);
    EXPECT_TRUE(throttle.Admit(t0 + 120s, until));
}

TEST(RetryAfter, DeltaSecondsAreReadAndEverythingElseIsLeftToTheDefault) {
    EXPECT_EQ(ty::ParseRetryAfter("120"), std::chrono::seconds(120));
    // Spaces around the number are ignored, and zero is a real answer, distinct from no value.
    EXPECT_EQ(ty::ParseRetryAfter(" 0 "), std::chrono::seconds(0));
    // A number too large to hold is capped at 86400 s, one day, instead of wrapping or being
    // refused.
    EXPECT_EQ(ty::ParseRetryAfter("99999999999999999999999"), std::chrono::seconds(86400));
    // The date form of the header isn't read. It gives no value, as do a sign or a fraction, and
    // the caller then uses its own default.
    EXPECT_EQ(ty::ParseRetryAfter("Wed, 21 Oct 2026 07:28:00 GMT"), std::nullopt);
    EXPECT_EQ(ty::ParseRetryAfter("-5"), std::nullopt);
    EXPECT_EQ(ty::ParseRetryAfter("1.5"), std::nullopt);
    EXPECT_EQ(ty::ParseRetryAfter(""), std::nullopt);
    // The name is matched in lower case here, while the server in the configuration tests sends it
    // as Retry-After.
    EXPECT_EQ(ty::RetryAfterOf({{"retry-after", "7"}}), std::chrono::seconds(7));
    EXPECT_EQ(ty::RetryAfterOf({}), std::nullopt);
}

}  // namespace
