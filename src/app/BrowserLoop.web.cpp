#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>

#include "app/BrowserLoop.h"

namespace app {

namespace {

struct PageGame {
    std::unique_ptr<Runtime> runtime;
    long long frames = -1;
    long long ran = 0;
    double last = 0;
};

void OneFrame(void* user) {
    auto& game = *static_cast<PageGame*>(user);
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - game.last) / 1000.0);
    game.last = now;
    // A tab in the background gets no frames: coming back must not be a huge physics catch-up.
    if (dt > 0.1f) dt = 0.1f;
    game.runtime->Frame(dt);
    ++game.ran;
    // For the page's own measures (bench/web-budget): when the first frame was drawn, and how many.
    EM_ASM({
        window.tyFrames = (window.tyFrames || 0) + 1;
        if (!window.tyFirstFrame) window.tyFirstFrame = performance.now();
    });
    if (game.runtime->quitRequested() || (game.frames >= 0 && game.ran >= game.frames)) {
        game.runtime->Shutdown();
        emscripten_cancel_main_loop();
    }
}

}  // namespace

bool InBrowser() {
    return EM_ASM_INT({ return (typeof window !== 'undefined' && typeof document !== 'undefined') ? 1 : 0; }) != 0;
}

int RunInBrowser(const RuntimeOptions& options, long long frames) {
    // Kept for the page's lifetime: the browser calls back into it after this returns.
    static PageGame game;
    game.runtime = std::make_unique<Runtime>();
    std::string error;
    if (!game.runtime->Start(options, error)) {
        std::cerr << "truckyard: cannot start in the page (" << error << ")\n";
        return -1;
    }
    game.frames = frames;
    game.last = emscripten_get_now();
    // Frames at the page's own pace (requestAnimationFrame); returns without unwinding main.
    emscripten_set_main_loop_arg(OneFrame, &game, 0, 0);
    return 0;
}

}  // namespace app
