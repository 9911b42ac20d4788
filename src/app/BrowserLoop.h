#pragma once
// The game in a web page: the browser owns the frame loop, so a windowed run hands it one frame
// per animation frame instead of looping itself. Elsewhere (and under node) InBrowser is false.
#include "app/Runtime.h"

namespace app {

bool InBrowser();
// Starts the game and returns at once; frames run until the game quits or `frames` have run
// (when not negative). Returns -1 when the game cannot start (as RunWindowed does).
int RunInBrowser(const RuntimeOptions& options, long long frames);

}  // namespace app
