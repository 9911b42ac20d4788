#pragma once
// Short hints the first time they matter, once per install: a fail zone ahead ("Red-white zones
// cost a life"), the first finish pad near ("Park inside the yellow lines"), the first course
// driven in reverse (how to reverse), and the lessons of the yard's first levels: steering round
// the bend of level 2 (at the start), braking to a stop in the bay of level 3 (as the bay comes
// near). Each says what to press on the device used last (keys, pad buttons, or the on-screen
// controls of the chosen scheme). A hint shows for a few seconds in a banner and never pauses the
// game; the setting "ty.hints" (0) turns them all off. Each hint's key is saved as soon as it
// shows, so a crash does not bring it back.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty { class Text; }

class FirstTimeHints : public ty::Component {
public:
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kZoneAhead = 18.0f;  // metres
    static constexpr float kPadNear = 25.0f;

    ty::Ref<ty::GameObject> banner;
    ty::Ref<ty::Text> text;
    // Whether the course is driven in reverse somewhere (its route says so); found at start.
    bool reverseCourse = false;

    static std::string ReverseHint();  // for the device used last
    static std::string SteerHint();
    static std::string BrakeHint();
    // The hint key of what level `level` (0-based) teaches, or nullptr.
    static const char* LessonOf(int level);
    const char* lesson = nullptr;  // this level's, found at start
    void Start() override;
    void Update() override;

private:
    static bool Seen(const std::string& name);  // shown before, on this install
    static std::string WordsFor(const std::string& name);  // the hint's words, for the device now
    void Show(const std::string& name);
    std::string showing_;
    float shownFor_ = kShowSeconds;
};
