// Requests made by components in a running engine: a result whose owner is gone is dropped, and
// a timed routine can wait for one.
#include "NetFixture.h"
#include "platform/core/CoreFixture.h"

namespace ty::test {
namespace {

using net::WebRequest;

class RequestOwnerTest : public CoreTest, protected NetHelpers {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Reset();
    }
    void StepUntil(const std::function<bool()>& done) {
        DrainUntil([&] {
            step();
            return done();
        });
    }
};

TEST_F(RequestOwnerTest, TheCallbackRunsOnlyWhileItsOwnerLives) {
    for (bool destroyOwner : {false, true}) {
        SCOPED_TRACE(destroyOwner ? "owner destroyed" : "owner alive");
        GameObject& go = scene().CreateObject("banner");
        auto& owner = go.AddComponent<Tracer>("owner");
        step();
        int calls = 0;
        auto request = WebRequest::Get(server().Url("/ok"));
        request->Send([&](const net::WebResult&) { ++calls; }, Ref<Component>(owner));
        if (destroyOwner) {
            Destroy(go);
            step();  // the frame's end frees it
        }
        StepUntil([&] { return request->isDone(); });
        EXPECT_EQ(calls, destroyOwner ? 0 : 1);
        EXPECT_EQ(request->result().body, "hello");  // the result itself is kept either way
        if (!destroyOwner) Destroy(go);
        step();
    }
}

class Fetcher : public Component {
public:
    std::string body;
    bool finished = false;
    Routine Fetch(std::string url) {
        auto request = WebRequest::Get(url);
        co_await request->Wait();
        body = request->result().body;
        finished = true;
    }
};

TEST_F(RequestOwnerTest, ARoutineWaitsForTheResult) {
    auto& fetcher = scene().CreateObject("fetcher").AddComponent<Fetcher>();
    step();
    fetcher.StartRoutine(fetcher.Fetch(server().Url("/ok")));
    EXPECT_EQ(WebRequest::InFlight(), 1);  // the routine ran up to its co_await, which sent
    StepUntil([&] { return fetcher.finished; });
    EXPECT_EQ(fetcher.body, "hello");
    EXPECT_EQ(WebRequest::InFlight(), 0);
}

}  // namespace
}  // namespace ty::test
