#pragma once
// Whether the application has the player's attention. The window reports focus gained and lost
// (and minimised/restored); game code subscribes here to pause, without knowing about SDL.
// Scenarios and tests may call Notify themselves.
#include <functional>

namespace ty {

class AppFocus {
public:
    using Listener = std::function<void(bool hasFocus)>;
    static int AddListener(Listener l);
    static void RemoveListener(int id);
    // Records the state and tells every listener, only when it changes.
    static void Notify(bool hasFocus);
    static bool hasFocus();
    static void Reset();  // tests
};

}  // namespace ty
