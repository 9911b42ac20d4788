/*
 * Holds one process-wide focus flag and the listeners by id, and calls them when the flag flips.
 * It starts focused, so a first Notify(true) reaches nobody.
 */
#include "platform/window/AppFocus.h"

#include <map>

namespace ty {

namespace {
struct State {
    std::map<int, AppFocus::Listener> listeners;
    int nextId = 1;
    bool focus = true;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int AppFocus::AddListener(Listener l) {
    const int id = S().nextId++;
    S().listeners[id] = std::move(l);
    return id;
}

void AppFocus::RemoveListener(int id) { S().listeners.erase(id); }

void AppFocus::Notify(bool hasFocus) {
    if (S().focus == hasFocus) return;
    S().focus = hasFocus;
    // A copy: a listener may unsubscribe while being told.
    const auto copy = S().listeners;
    // Runs in order of subscription; a listener removed during the loop is still called from the
    // copy.
    for (auto& [id, l] : copy)
        if (l) l(hasFocus);
}

bool AppFocus::hasFocus() { return S().focus; }

void AppFocus::Reset() { S() = State{}; }

}  // namespace ty
