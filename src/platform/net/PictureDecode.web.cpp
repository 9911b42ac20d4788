// The browser build has no threads: the picture is decoded at once, in Start. The work caps of
// DecodePicture (scans, image data) are what bound its cost there.
#include "platform/net/PictureDecode.h"

#include "platform/net/Picture.h"

namespace ty::net {

struct PictureDecode::Shared {};

std::shared_ptr<PictureDecode> PictureDecode::Start(std::string bytes, std::string textureName,
                                                    std::chrono::milliseconds budget) {
    auto d = std::make_shared<PictureDecode>();
    d->budget_ = budget;
    d->texture_ = DecodePicture(bytes, d->error_, textureName);
    d->finished_ = true;
    return d;
}

bool PictureDecode::Finished() { return true; }

}  // namespace ty::net
