#pragma once
// One level attempt, from the level's start to leaving it: its phase, the lives lost, what a win
// pays, and the progress it records (through progress::Progress, the one writer of the level
// keys). It holds no scene object: GameManager shows each moment on screen, the detectors report
// contacts here, and a replay marks the attempt it plays as a viewing.
//
//   Driving --Pause--> Paused --Resume--> Driving
//   Driving/Paused --Win--> Won                    (the finish pad)
//   Driving/Paused --LoseLife x3 / Fail--> Failed --Revive--> Driving
//   Replaying: a viewing of a recorded attempt, which goes through the same phases but pays,
//   unlocks and records nothing.
//
// The static flags and the lives field under the names the level objects use
// (GameManager::IsLevelComplete, IsLevelFail, IsLevelPause, viewingReplay, timesFailed) are views of the
// current run (RunFlag, LivesView below): reading one reads the run, writing one (a test's or a
// scenario's set-up) is the run's own operation, so they cannot disagree with it.

enum class RunPhase { Driving, Paused, Won, Failed, Replaying };

class LevelRun {
public:
    // The payout rule: the complete screen shows a fixed sum earned and a bonus that loses a
    // share for every life lost; the player is paid both.
    static constexpr int kLives = 3;
    static constexpr int kEarned = 500;
    static constexpr int kFullBonus = 500;
    static constexpr int kPerLifeLost = 100;
    static constexpr int Bonus(int livesLost) { return kFullBonus - kPerLifeLost * livesLost; }
    static constexpr int Payout(int livesLost) { return kEarned + Bonus(livesLost); }
    // Stars of a win by lives lost: 3 with none lost, 2 with one, 1 with two.
    static constexpr int StarsFor(int livesLost) { return livesLost <= 0 ? 3 : livesLost == 1 ? 2 : 1; }

    // The attempt of the level scene (one at a time, program-wide, as its flags always were).
    static LevelRun& current();

    // --- the attempt ---
    // A fresh attempt on `level`: driving, no life lost, the hold cleared. A replay's mark stays.
    void Begin(int level);
    int level() const { return level_; }
    RunPhase phase() const { return replaying_ ? RunPhase::Replaying : phase_; }
    bool won() const { return phase_ == RunPhase::Won; }
    bool failed() const { return phase_ == RunPhase::Failed; }
    bool paused() const { return phase_ == RunPhase::Paused; }
    bool replaying() const { return replaying_; }
    int livesLost() const { return livesLost_; }
    // The detectors count a contact: not after a win or a fail, nor while held.
    bool CountsContacts() const { return !won() && !failed() && !held_; }

    // A fail zone's first touch. The lives lost so far; the last life fails the attempt.
    int LoseLife();
    void Win();
    void Fail();
    // Three fresh lives, back on the road.
    void Revive();
    void Pause();
    void Resume();
    // A replay plays this attempt: it shows, and pays and records nothing.
    void SetReplaying(bool on) { replaying_ = on; }
    // The detectors' hold (the pause flag the level objects test). Nothing in the game sets it:
    // a pause slows the clock, and a contact in a slowed frame still counts.
    bool held() const { return held_; }
    void SetHeld(bool on) { held_ = on; }

    // Set-up writes through the views (tests, scenarios): the lives as given; an outcome (Won
    // or Failed) on, or off again back to driving.
    void SetLivesLost(int n) { livesLost_ = n; }
    void SetOutcome(RunPhase outcome, bool on);

    // --- what it pays and records (nothing in a replay) ---
    int payout() const { return Payout(livesLost_); }
    int bonus() const { return Bonus(livesLost_); }
    int stars() const { return StarsFor(livesLost_); }
    // A win opens the next level.
    void RecordUnlock() const;
    // A win's stars, kept when they beat the level's best.
    void RecordStars() const;
    // The next button: the next level is chosen when this one is open; false when it stays.
    bool ChooseNextLevel();
    // The level scene's test mode plays a configured level: it becomes the chosen one.
    static void ChooseLevel(int level);

private:
    RunPhase phase_ = RunPhase::Driving;
    int livesLost_ = 0;
    int level_ = 0;
    bool replaying_ = false;
    bool held_ = false;
};

// A class-wide flag under its old name, read from and written to the current run.
struct RunFlag {
    enum class Kind { Won, Failed, Replaying, Held } kind;
    constexpr explicit RunFlag(Kind k) : kind(k) {}
    RunFlag(const RunFlag&) = default;
    operator bool() const;
    RunFlag& operator=(bool on);
    RunFlag& operator=(const RunFlag& other) { return *this = static_cast<bool>(other); }
};

// The lives lost under the level controller's field name.
struct LivesView {
    LivesView() = default;
    LivesView(const LivesView&) = default;
    operator int() const { return LevelRun::current().livesLost(); }
    LivesView& operator=(int n) {
        LevelRun::current().SetLivesLost(n);
        return *this;
    }
    LivesView& operator=(const LivesView& other) { return *this = static_cast<int>(other); }
    LivesView& operator+=(int n) { return *this = static_cast<int>(*this) + n; }
};
