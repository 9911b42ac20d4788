#pragma once
// The difficulty figures of a level, worked out from its file: how much room the finish bay
// leaves the widest truck, how far the route reverses, how many hazards stand by the route and
// how close, how many of them move. One score made from them orders the levels; the shipped
// levels keep it rising (docs/levels.md has the table and the rule).
#include <string>
#include <vector>

#include "content/LevelFile.h"

namespace content {

struct LevelFigures {
    float bayMargin = 0.0f;      // finish pad width minus the widest truck, m
    float reverseMetres = 0.0f;  // route length driven in reverse gear
    float routeMetres = 0.0f;    // whole route length, from the start
    float turnDegrees = 0.0f;    // sum of the route's heading changes
    int obstacles = 0;           // still hazards and solid props within kNear of the route
    float tightest = 0.0f;       // least room beside the widest truck on its route, m (per side)
    int movers = 0;              // sliding blocks and vehicles, forklifts, barrier arms
    float score = 0.0f;
};

// Obstacles whose footprint comes this close to the route's centre line count.
constexpr float kNear = 4.0f;
// The score may fall by at most this much from one level to the next.
constexpr float kScoreTolerance = 0.6f;

LevelFigures FiguresOf(const LevelEntry& level, float widestTruck);
// The widest truck of the catalogue (falls back to 2.55 m without one).
float WidestTruck();

}  // namespace content
