/*
 * Holds replay state in one static struct, so it outlives scene loads, and stores attempts as
 * files in a replays folder under the persistent data path. The last attempt goes to memory and
 * disk, while the pending one stays in memory and can be taken once. OfferBest reads the kept
 * attempt through LoadBest before it writes, so an unusable file has been dealt with before the
 * new one is saved.
 */
#include "replay/ReplaySession.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/CrashSafeFile.h"
#include "replay/AttemptFile.h"

namespace replay {

namespace {
struct State {
    Attempt last;
    std::optional<Attempt> pending;
    bool quitWhenDone = false;
    std::optional<ReplayResult> result;
    int speed = 1;
};
// Built on first use, so a caller does not depend on the order in which statics are initialised.
State& S() {
    static State s;
    return s;
}
std::string ReplayDir() { return (std::filesystem::path(ty::Application::persistentDataPath()) / "replays").string(); }
}  // namespace

const Attempt& Session::last() { return S().last; }

void Session::SetLast(const Attempt& a) {
    // Memory is set first: if the write fails, last() still returns this attempt for the rest of
    // the run.
    S().last = a;
    std::string error;
    if (!SaveAttempt(LastFile(), a, error)) ty::Log::Warning("replay: cannot write " + LastFile() + ": " + error);
}

void Session::SetPending(const Attempt& a, bool quitWhenDone) {
    S().pending = a;
    S().quitWhenDone = quitWhenDone;
}

std::optional<Attempt> Session::TakePending() {
    std::optional<Attempt> a = std::move(S().pending);
    // Moving from an optional leaves it engaged with a moved-from attempt; without the reset a
    // second take would return that instead of nullopt.
    S().pending.reset();
    return a;
}

bool Session::quitWhenDone() { return S().quitWhenDone; }

void Session::SetResult(const ReplayResult& r) { S().result = r; }
const std::optional<ReplayResult>& Session::result() { return S().result; }

int Session::speed() { return S().speed; }
// Anything but 2 becomes 1, so speed() can only return 1 or 2.
void Session::SetSpeed(int s) { S().speed = s == 2 ? 2 : 1; }

std::string Session::BestFile(int level) {
    char name[32];
    // Levels count from 0 here and from 1 in the name: level 0 gives level-01.tyreplay.
    std::snprintf(name, sizeof name, "level-%02d.tyreplay", level + 1);
    return (std::filesystem::path(ReplayDir()) / name).string();
}

std::string Session::LastFile() { return (std::filesystem::path(ReplayDir()) / "last.tyreplay").string(); }

// A best file that cannot be used is moved aside (kept byte for byte, as a damaged preference
// file is), so it is reported once and the next win takes its place; a file that cannot be read
// for another reason (an I/O error) stays where it is.
std::optional<Attempt> Session::LoadBest(int level) {
    const std::string path = BestFile(level);
    std::string bytes, error;
    switch (ty::ReadWholeFile(path, MaxFileBytes(), bytes, error)) {
        case ty::ReadResult::Absent: return std::nullopt;
        case ty::ReadResult::IoError:
            ty::Log::Warning("replay: the best attempt " + path + " cannot be read: " + error);
            return std::nullopt;
        case ty::ReadResult::TooLarge: error = "larger than any replay"; break;
        case ty::ReadResult::Ok: break;
    }
    Attempt a;
    // An empty error means success from here on, so DecodeAttempt has to fill it whenever it
    // returns false. A file that decodes but holds another level or a lost attempt is moved aside
    // like a damaged one.
    if (error.empty() && DecodeAttempt(bytes, a, error) && (a.level != level || a.outcome != Outcome::Won))
        error = "it holds another level or no win";
    if (error.empty()) return a;
    std::string movedTo, moveError;
    const bool moved = ty::MoveAside(path, movedTo, moveError);
    ty::Log::Warning("replay: the best attempt " + path + " is not used: " + error +
                     (moved ? "; kept as " + movedTo : "; it could not be moved aside: " + moveError));
    return std::nullopt;
}

bool Session::OfferBest(const Attempt& a) {
    if (a.outcome != Outcome::Won || a.level < 0) return false;
    std::optional<Attempt> kept = LoadBest(a.level);
    // The kept file is left alone unless IsBetter favours the new attempt.
    if (kept && !IsBetter(a, *kept)) return false;
    std::string error;
    if (!SaveAttempt(BestFile(a.level), a, error)) {
        ty::Log::Warning("replay: cannot write " + BestFile(a.level) + ": " + error);
        return false;
    }
    ty::Log::Info("replay: best attempt of level " + std::to_string(a.level + 1) + " kept: " + OutcomeLine(a));
    return true;
}

void Session::Reset() { S() = State{}; }

}  // namespace replay
