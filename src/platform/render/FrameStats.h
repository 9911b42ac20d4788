#pragma once
// Frame pacing figures for the whole process (`--frame-stats`, the frame-time benchmark): the
// time between the starts of consecutive frames, the peak resident memory and when the first
// frame was on screen. Fed by RenderModule, which every running game has, windowed or headless.
#include <cstddef>
#include <string>

namespace ty::FrameStats {

struct Summary {
    size_t frames = 0;        // frame intervals measured
    double medianMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    // CPU time of every thread (the game's and software GL's) per frame: steadier than the wall
    // clock on a busy machine.
    double cpuMsPerFrame = 0;
    double firstFrameMs = -1;  // program start to the first presented frame; -1: none drawn
    double peakRssMiB = 0;
};

// Off until enabled: nothing is recorded or kept.
void Enable();
bool IsEnabled();
// Forgets the frames measured so far (a benchmark warms up first).
void Clear();
// A new game starts: the next frame begins a new chain of intervals (its set-up is not a frame).
void BeginRun();
// A frame starts / was presented.
void MarkFrameStart();
void MarkPresented();

Summary Summarize();
// "frame-stats: N frames, median X ms, p95 Y ms, max Z ms, cpu C ms/frame, first frame F ms,
// peak RSS R MiB"
std::string Report();

}  // namespace ty::FrameStats
