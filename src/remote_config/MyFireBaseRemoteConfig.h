#pragma once
// A smaller remote-configuration client: checks the service's dependencies, registers one
// default, fetches and activates, and copies nothing. No scene carries it in this build; it is
// kept for screens that want to show a remote value. Its continuations run on whatever thread
// the service ends a task on, so they touch only the service, the log and the atomic status.
#include <atomic>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/services/Analytics.h"

class MyFireBaseRemoteConfig : public ty::Component {
public:
    using Status = std::atomic<ty::analytics::DependencyStatus>;
    // The last reported dependency status; shared with the continuation, which may outlive the
    // component.
    std::shared_ptr<Status> dependencyStatus =
        std::make_shared<Status>(ty::analytics::DependencyStatus::UnavailableOther);

    void Start() override;
    void FetchFireBase();
    // The service is all these touch, so they are safe on any thread.
    static ty::Task<bool> FetchDataAsync();
    void ShowData();

private:
    static void FetchThenShow();
};
