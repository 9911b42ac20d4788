/*
 * Runs DecodePicture on a detached thread and lets the owner poll for the outcome. Start gives the
 * thread and the returned object one Shared block; the thread fills it under the mutex, and
 * Finished moves the outcome into the object's own fields.
 */
#include "platform/net/PictureDecode.h"

#include <mutex>
#include <thread>

#include "platform/net/Picture.h"

namespace ty::net {

// What the decoding thread hands over; it outlives a decode that was given up.
struct PictureDecode::Shared {
    std::mutex mutex;
    bool done = false;
    std::shared_ptr<Texture> texture;
    std::string error;
};

std::shared_ptr<PictureDecode> PictureDecode::Start(std::string bytes, std::string textureName,
                                                    std::chrono::milliseconds budget) {
    auto d = std::make_shared<PictureDecode>();
    d->shared_ = std::make_shared<Shared>();
    d->budget_ = budget;
    d->deadline_ = std::chrono::steady_clock::now() + budget;
    // Captures the Shared block rather than `d`, so the PictureDecode may be dropped while the
    // thread still runs.
    std::thread([shared = d->shared_, bytes = std::move(bytes), name = std::move(textureName)] {
        std::string error;
        std::shared_ptr<Texture> texture = DecodePicture(bytes, error, name);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->texture = std::move(texture);
        shared->error = std::move(error);
        shared->done = true;
    }).detach();
    return d;
}

bool PictureDecode::Finished() {
    if (finished_) return true;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Checked before the deadline: a result ready at 2100 ms of a 2000 ms budget is still
        // taken if no earlier poll gave up.
        if (shared_->done) {
            texture_ = std::move(shared_->texture);
            error_ = std::move(shared_->error);
            finished_ = true;
            return true;
        }
    }
    if (std::chrono::steady_clock::now() < deadline_) return false;
    error_ = "decoding took longer than " + std::to_string(budget_.count()) + " ms; given up";
    finished_ = true;
    return true;
}

}  // namespace ty::net
