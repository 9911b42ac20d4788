#pragma once
// The primary ad network (simulated on a desktop): app initialisation, banner views of a size
// at one of six screen positions, interstitials, rewarded ads and ad requests with test devices
// and targeting. Like the real SDK, it answers from its own thread: every notification handler
// attached here is called on the network's worker thread, never on the main thread, so callers
// bring what they do onto the main thread themselves (MainThreadQueue). Attach handlers before
// LoadAd. An empty or malformed ad-unit id ("ca-app-pub-" digits "/" or "~" digits) fails the
// load with a message, as the real network does. See AdSimulation for latency, fill and scripting.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ty::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

struct AdSize {
    int width = 0;
    int height = 0;
};
inline constexpr AdSize kBannerSize{320, 50};
inline constexpr AdSize kMediumRectangleSize{250, 200};

enum class Gender { Unknown, Male, Female };

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    int birthYear = 0, birthMonth = 0, birthDay = 0;  // 0: not set
    bool childDirectedSet = false, childDirected = false;
    std::map<std::string, std::string> extras;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(const std::string& id);
    Builder& AddKeyword(const std::string& word);
    Builder& SetGender(Gender g);
    Builder& SetBirthday(int year, int month, int day);
    Builder& TagForChildDirectedTreatment(bool tag);
    Builder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};
inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

struct Reward {
    std::string type;
    double amount = 0;
};

class MobileAds {
public:
    static void Initialize(const std::string& appId);
    static bool initialized();
    static std::string appId();
};

using Handler = std::function<void()>;
using MessageHandler = std::function<void(const std::string& message)>;

class BannerView {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                              AdPosition position);
    void OnAdLoaded(Handler h);
    void OnAdFailedToLoad(MessageHandler h);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition p);

    // Main-thread state, for the game's checks and for tests.
    bool IsShownOnScreen() const;  // shown, loaded with an ad, not destroyed
    bool isDestroyed() const;
    bool isLoaded() const;
    AdPosition position() const;
    AdSize size() const;
    const std::string& adUnitId() const;
    struct State;
    explicit BannerView(std::shared_ptr<State> s) : s_(std::move(s)) {}
    const std::shared_ptr<State>& state() const { return s_; }

private:
    std::shared_ptr<State> s_;
};

class InterstitialAd {
public:
    static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);
    void OnAdLoaded(Handler h);
    void OnAdFailedToLoad(MessageHandler h);
    void OnAdClosed(Handler h);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();     // only a loaded interstitial shows; it is used up by the show
    void Destroy();  // a destroyed interstitial throws std::logic_error from every later call
    const std::string& adUnitId() const;
    struct State;
    explicit InterstitialAd(std::shared_ptr<State> s) : s_(std::move(s)) {}
    const std::shared_ptr<State>& state() const { return s_; }

private:
    std::shared_ptr<State> s_;
};

class RewardedAd {
public:
    static std::shared_ptr<RewardedAd> Create(const std::string& adUnitId);
    void OnAdLoaded(Handler h);
    void OnAdFailedToLoad(MessageHandler h);
    void OnAdOpening(Handler h);
    void OnAdFailedToShow(MessageHandler h);
    void OnUserEarnedReward(std::function<void(const Reward&)> h);
    void OnAdClosed(Handler h);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();  // not loaded: the failed-to-show handler gets a message
    const std::string& adUnitId() const;
    const AdRequest& lastRequest() const;
    struct State;
    explicit RewardedAd(std::shared_ptr<State> s) : s_(std::move(s)) {}
    const std::shared_ptr<State>& state() const { return s_; }

private:
    std::shared_ptr<State> s_;
};

}  // namespace ty::ads
