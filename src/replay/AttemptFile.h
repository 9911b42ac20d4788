#pragma once
// The replay file: one attempt in a small binary file, little-endian.
//
//   "TYRP"  u16 version (1)  u16 0
//   i32 level  i32 truck  u8 outcome  u8 0 0 0  i32 lives lost  f32 seconds
//   u32 frames  u32 steps  u32 revives
//   frames × (f32 dt, f32 time scale)
//   steps × (f32 throttle, brake, steer; u32 flags: 1 handbrake, 2 reverse, 4 engine on;
//            f32 position x y z; f32 rotation w x y z)
//   revives × u32 step index (the revive came before that step)
//   u64 FNV-1a of every byte before it
//
// Reading refuses a wrong magic or version, counts over the limits below, a size that does not
// match the counts, a bad checksum and values no attempt can hold, each with a reason.
#include <cstddef>
#include <string>

#include "replay/Attempt.h"

namespace replay {

inline constexpr uint16_t kFileVersion = 1;
// The longest attempt a replay holds: five minutes of game time (a level takes one or two; a
// longer attempt is not kept), so the largest file a replay check meets plays in seconds. Steps
// at 60 a second; frames at 144 a second for the same time, counted at full speed (a paused fail
// screen adds frames, not steps).
inline constexpr uint32_t kMaxAttemptSeconds = 5u * 60u;
inline constexpr uint32_t kMaxSteps = 60u * kMaxAttemptSeconds;
inline constexpr uint32_t kMaxFrames = 144u * kMaxAttemptSeconds;
inline constexpr uint32_t kMaxRevives = 1000;
inline constexpr int kMaxIndex = 1000;  // levels and trucks

std::string EncodeAttempt(const Attempt& a);
// False with `error` naming what is wrong; `out` is left unchanged then.
bool DecodeAttempt(const std::string& bytes, Attempt& out, std::string& error);

// The largest file DecodeAttempt can accept.
size_t MaxFileBytes();

// Crash-safe write (temp file, fsync, rename), parents made.
bool SaveAttempt(const std::string& path, const Attempt& a, std::string& error);
// False with `error` for an absent, unreadable or refused file.
bool LoadAttempt(const std::string& path, Attempt& out, std::string& error);

}  // namespace replay
