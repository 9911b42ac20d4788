#pragma once
// Remote configuration of the ad settings: registers a default for every ad parameter, fetches
// and activates the remote values once a run (it is enabled by the ad settings store during the
// network start-up), then has the store copy them and starts analytics. Sits, disabled, on the
// ad manager's kept object.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

class FireBaseConfig : public ty::Component {
public:
    static inline ty::Ref<FireBaseConfig> Instance;

    // Log the text of a failed initialisation.
    bool isDebugLog = false;

    void Awake() override;
    void Start() override;

    void FetchFireBase();
    ty::Task<bool> FetchDataAsync();

private:
    void Initialise();
    void FetchComplete(const ty::Task<bool>& fetch);
};
