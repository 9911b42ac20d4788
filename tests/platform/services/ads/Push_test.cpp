// The push client on a desktop: started by its start-up component, it says once that push is
// not available here.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Push.h"

namespace tytest {
namespace {

TEST(Push, TheStartupComponentStartsTheClientWhichReportsOnce) {
    ty::Log::SetConsole(false);
    ty::Log::ClearCapture();
    ty::PushClient::Reset();
    {
        ty::Engine engine;
        ty::GameObject& go = ty::SceneManager::GetActiveScene().CreateObject("Push");
        auto& startup = go.AddComponent<ty::PushNotificationStartup>();
        EXPECT_TRUE(ty::PushClient::started());
        startup.SetEnabled(false);
        startup.SetEnabled(true);  // enabled again: no second report
        ty::PushClient::Start();
        engine.Frame(1.0f / 60.0f);
    }
    ASSERT_EQ(ty::Log::Captured().size(), 1u);
    EXPECT_EQ(ty::Log::Captured()[0].level, ty::LogLevel::Info);
    EXPECT_EQ(ty::Log::Captured()[0].text, "Push notifications are not available on this platform");
    ty::PushClient::Reset();
    ty::Log::SetConsole(true);
}

}  // namespace
}  // namespace tytest
