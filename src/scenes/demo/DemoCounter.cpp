/*
 * Keeps a total in the preferences: Start reads it, Add changes it and writes it back, and
 * SaveTotal asks the store to save. The reflected names let scenarios call and read all this.
 */
#include "scenes/demo/DemoCounter.h"

#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

void DemoCounter::Awake() { Instance = this; }

void DemoCounter::Start() {
    count = ty::PlayerPrefs::GetInt("demo_total");
    ty::Log::Info("yard ready, total " + std::to_string(count));
}

void DemoCounter::Increment() { Add(1); }

void DemoCounter::Add(int n) {
    count += n;
    ty::PlayerPrefs::SetInt("demo_total", count);
    ty::Log::Info("count " + std::to_string(count));
}

void DemoCounter::Say(std::string text) { ty::Log::Info("the yard says: " + text); }

void DemoCounter::SaveTotal() { ty::PlayerPrefs::Save(); }

// Flips the sign's own flag, whatever its parents' state; BuildYardScene links the sign.
void DemoCounter::ToggleSign() { sign->SetActive(!sign->activeSelf()); }

TY_REFLECT(DemoCounter) {
    r.Instance(&DemoCounter::Instance);
    r.Op("Increment", &DemoCounter::Increment);
    r.Op("Add", &DemoCounter::Add);
    r.Op("Say", &DemoCounter::Say);
    r.Op("SaveTotal", &DemoCounter::SaveTotal);
    r.Op("ToggleSign", &DemoCounter::ToggleSign);
    r.Field("count", &DemoCounter::count);
    r.Field("step", &DemoCounter::step);
    r.Field("sign", &DemoCounter::sign);
}
