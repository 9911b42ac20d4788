#pragma once
// A downloaded picture decoded on a thread of its own, so that no picture holds up a frame: the
// main thread starts it and polls it once a frame. A decode that runs past its time budget is
// given up (the thread finishes alone and its result is dropped) and refused with the reason.
#include <chrono>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace ty::net {

constexpr std::chrono::milliseconds kPictureDecodeBudget{2000};

class PictureDecode {
public:
    static std::shared_ptr<PictureDecode> Start(std::string bytes, std::string textureName = {},
                                                std::chrono::milliseconds budget = kPictureDecodeBudget);
    // True once the picture is decoded or refused, or the budget has passed.
    bool Finished();
    // Once finished: the texture, or nullptr with the reason in error().
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& error() const { return error_; }

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds budget_{0};
    bool finished_ = false;
    std::shared_ptr<Texture> texture_;
    std::string error_;
};

}  // namespace ty::net
