/*
 * Maps quality levels to and from their stored names and judges frame times. QualityChooser::Note
 * works in rounds of skipped, then measured frames; a round ends with a step down or with settling
 * for good.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>

namespace ty {

std::optional<RenderQuality> ParseQuality(const std::string& name) {
    if (name == "low") return RenderQuality::Low;
    if (name == "medium") return RenderQuality::Medium;
    if (name == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* QualityName(RenderQuality q) {
    switch (q) {
        case RenderQuality::Low: return "low";
        case RenderQuality::Medium: return "medium";
        case RenderQuality::High: return "high";
    }
    return "medium";
}

bool QualityChooser::Note(double ms) {
    if (settled_) return false;
    // Calls 1 to 20 give a negative index and are skipped; call 21 fills slot 0 and call 80 fills
    // slot 59, which decides.
    const int at = seen_++ - kSettleFrames;
    if (at < 0) return false;
    ms_[static_cast<size_t>(at)] = ms;
    if (at + 1 < kMeasuredFrames) return false;
    std::array<double, kMeasuredFrames> sorted = ms_;
    // Index 30 of 60 is the upper median, so a few long hitches cannot force a step down.
    std::nth_element(sorted.begin(), sorted.begin() + kMeasuredFrames / 2, sorted.end());
    if (sorted[kMeasuredFrames / 2] > budgetMs_ && quality_ != RenderQuality::Low) {
        quality_ = quality_ == RenderQuality::High ? RenderQuality::Medium : RenderQuality::Low;
        seen_ = 0;
        return true;
    }
    settled_ = true;
    return true;
}

}  // namespace ty
