#pragma once
// Push notifications. The start-up component starts the platform's push client when it is
// enabled; a desktop has no push service, so the client says so once in the log.
#include "platform/core/Component.h"

namespace ty {

class PushClient {
public:
    static void Start();
    static bool started();
    static void Reset();  // tests
};

class PushNotificationStartup : public Component {
public:
    void OnEnable() override;
};

}  // namespace ty
