#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// The yard's only behaviour: a counter that scenarios call, set and read back, and that keeps
// its total in the preference store.
class DemoCounter : public ty::Component {
public:
    static inline ty::Ref<DemoCounter> Instance;
    int count = 0;
    float step = 1.0f;
    ty::Ref<ty::GameObject> sign;

    void Awake() override;
    void Start() override;
    void Increment();
    void Add(int n);
    void Say(std::string text);
    void SaveTotal();
    void ToggleSign();
};
