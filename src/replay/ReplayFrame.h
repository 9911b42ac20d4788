#pragma once
// One shown frame of the game with replays in it: with a replay playing, its recorded frames
// stand in for this one; else the frame runs as it is (and is recorded when an attempt is being
// recorded).
namespace ty {
class Engine;
}

namespace replay {

void RunFrame(ty::Engine& engine, float dt, bool headless);

}  // namespace replay
