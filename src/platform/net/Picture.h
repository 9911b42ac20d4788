#pragma once
// Pictures that come from the network: PNG or JPEG only, recognised by their magic bytes (never
// by a format-guessing loader), with width and height read from the header and limited before
// anything is decoded, then decoded by SDL2_image's PNG or JPEG loader into an RGBA texture.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace ty::net {

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
};

constexpr int kMaxPictureSide = 2048;
constexpr long kMaxPicturePixels = 4L * 1024 * 1024;
// The limits above bound pixels, not work: a progressive JPEG may repeat scans without end and a
// PNG may carry compressed data far past what its pixels need. A progressive picture has about
// ten scans; a PNG's compressed data is at most a little more than its raw pixel rows.
constexpr int kMaxJpegScans = 64;

// Reads the format and size from the first bytes; false with `error` (the reason) when the bytes
// are not a PNG or JPEG, the header is broken, or the size is over the limits.
bool ReadPictureHeader(const std::string& bytes, PictureHeader& out, std::string& error);

// Checks the header and the work the decoder would do (a JPEG's scans, which must reach its
// end-of-image marker: libjpeg would fill a cut-off picture with grey and only warn; a PNG's
// image data against what its pixels need), then decodes; nullptr with `error` for refused or
// broken bytes. Safe to call from any thread; the game calls it through PictureDecode.
std::shared_ptr<Texture> DecodePicture(const std::string& bytes, std::string& error,
                                       const std::string& textureName = {});

}  // namespace ty::net
