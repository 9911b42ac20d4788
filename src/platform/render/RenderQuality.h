#pragma once
// The renderer's quality levels, their stored names, and the chooser that settles on one from
// the first seconds' frame times: while the median runs over the budget it steps down a level
// and measures again, until it holds or it is at low.
#include <array>
#include <optional>
#include <string>

namespace ty {

enum class RenderQuality { Low, Medium, High };

// Preference keys the renderer reads: the level once chosen ("low", "medium", "high"; absent:
// choose it from the frame times), and the edges' multisampling (0 off, else on; absent: on).
inline constexpr const char* kQualityPrefKey = "ty.quality";
inline constexpr const char* kAntiAliasPrefKey = "ty.antialias";

std::optional<RenderQuality> ParseQuality(const std::string& name);  // "low", "medium", "high"
const char* QualityName(RenderQuality q);

class QualityChooser {
public:
    // Frames skipped after a start or a change (uploads, compiles), then frames measured.
    static constexpr int kSettleFrames = 20;
    static constexpr int kMeasuredFrames = 60;

    // `budgetMs`: the median frame time a level may take.
    QualityChooser(RenderQuality start, double budgetMs) : quality_(start), budgetMs_(budgetMs) {}
    // One drawn 3D frame's time. Returns true when the level changed (step down) or was settled.
    bool Note(double ms);
    RenderQuality quality() const { return quality_; }
    bool settled() const { return settled_; }

private:
    RenderQuality quality_;
    double budgetMs_;
    bool settled_ = false;
    int seen_ = 0;
    std::array<double, kMeasuredFrames> ms_{};
};

}  // namespace ty
