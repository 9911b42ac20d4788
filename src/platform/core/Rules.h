#pragma once
// Checks of the engine's own rules that cost something on hot paths (the frame's order, the
// object table's thread): on in debug and sanitizer builds, compiled out of release builds. A
// broken rule is a wiring fault, not a player's: it prints the rule and stops the program.
#include <thread>

#ifndef NDEBUG
#define TY_RULES 1
#endif

namespace ty::detail {

[[noreturn]] void RuleBroken(const char* rule, const char* file, int line);

// The thread that runs the game: the one that made the first engine or the first object.
void ClaimMainThread();
bool OnMainThread();

}  // namespace ty::detail

#ifdef TY_RULES
#define TY_RULE(cond, rule)                                                      \
    do {                                                                         \
        if (!(cond)) ::ty::detail::RuleBroken(rule, __FILE__, __LINE__);         \
    } while (0)
#else
#define TY_RULE(cond, rule) \
    do {                    \
    } while (0)
#endif
