#include "platform/net/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

namespace ty::net {

namespace {

// Sections: byte helpers; the JPEG marker walk; the header; decoding.

const uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

int Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Names what the bytes look like when they are not a PNG or JPEG, for the error.
std::string Lookalike(const std::string& b) {
    auto starts = [&](const char* m) { return b.compare(0, std::strlen(m), m) == 0; };
    if (starts("GIF87a") || starts("GIF89a")) return " (it is a GIF)";
    if (b.size() >= 12 && starts("RIFF") && b.compare(8, 4, "WEBP") == 0) return " (it is a WebP)";
    if (starts("BM")) return " (it looks like a BMP)";
    const size_t first = b.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && b[first] == '<') return " (it is text: SVG, XML or HTML)";
    return "";
}

// --- the JPEG marker walk ---

struct JpegWalk {
    bool frame = false;  // a start-of-frame header was found
    int width = 0;
    int height = 0;
    bool ended = false;  // reached the end-of-image marker
    int scans = 0;
    std::string error;   // a structural fault (not set for bytes that simply stop)
};

bool IsStartOfFrame(int m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks the marker segments from the start; with `untilFrame` it stops at the first frame
// header, otherwise it goes on through the scans to the end-of-image marker.
JpegWalk WalkJpeg(const std::string& bytes, bool untilFrame) {
    JpegWalk w;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t p = 2;  // after SOI
    while (p < n) {
        if (b[p] != 0xFF) {
            w.error = "broken JPEG: no marker at byte " + std::to_string(p);
            return w;
        }
        while (p < n && b[p] == 0xFF) ++p;  // fill bytes
        if (p >= n) break;
        const int m = b[p++];
        if (m == 0xD9) {
            w.ended = true;
            return w;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a segment
        if (m == 0x00 || m == 0xD8) {
            w.error = "broken JPEG: unexpected marker at byte " + std::to_string(p - 1);
            return w;
        }
        if (p + 2 > n) break;
        const size_t len = Be16(b + p);
        if (len < 2) {
            w.error = "broken JPEG: bad segment length at byte " + std::to_string(p);
            return w;
        }
        if (p + len > n) break;
        if (IsStartOfFrame(m) && !w.frame) {
            if (len < 8) {
                w.error = "broken JPEG: short frame header";
                return w;
            }
            w.frame = true;
            w.height = Be16(b + p + 3);
            w.width = Be16(b + p + 5);
            if (untilFrame) return w;
        }
        if (m == 0xDA && !w.frame) {
            w.error = "broken JPEG: image data before the frame header";
            return w;
        }
        p += len;
        if (m != 0xDA) continue;
        if (++w.scans > kMaxJpegScans) {
            w.error = "JPEG with more than " + std::to_string(kMaxJpegScans) +
                      " scans refused (a progressive picture has about ten)";
            return w;
        }
        // Entropy-coded data: a 0xFF is followed by 0x00 (a stuffed byte) or a restart marker,
        // or it starts the next marker.
        for (;;) {
            const void* ff = std::memchr(b + p, 0xFF, n - p);
            if (!ff) return w;
            p = static_cast<const uint8_t*>(ff) - b;
            if (p + 1 >= n) return w;
            const int next = b[p + 1];
            if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) break;
            p += 2;
        }
    }
    return w;
}

// --- the PNG chunk walk ---

// The bytes of the compressed image data (every IDAT chunk up to IEND) and the most that data
// can take for the header's pixels: the raw rows (a filter byte each; an interlaced picture has
// up to seven passes of rows) plus deflate's worst overhead and some slack.
bool CheckPngImageData(const std::string& bytes, const PictureHeader& h, std::string& error) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const int depth = b[24], colour = b[25], interlace = b[28];
    const int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : 4;
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * channels * std::max(depth, 1) + 7) / 8;
    uint64_t raw = static_cast<uint64_t>(h.height) * (1 + rowBytes);
    if (interlace) raw += 14ull * static_cast<uint64_t>(h.height);
    const uint64_t bound = raw + raw / 4 + 4096;
    uint64_t data = 0;
    for (size_t p = 8; p + 12 <= bytes.size();) {
        const uint64_t len = Be32(b + p);
        if (std::memcmp(b + p + 4, "IEND", 4) == 0) break;
        if (std::memcmp(b + p + 4, "IDAT", 4) == 0) data += len;
        if (data > bound) {
            error = "PNG with more image data than a " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                    " picture can need refused (over " + std::to_string(bound) + " bytes)";
            return false;
        }
        p += 12 + len;
    }
    return true;
}

// --- decoding ---

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

// --- the header ---

bool ReadPictureHeader(const std::string& bytes, PictureHeader& out, std::string& error) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    PictureHeader h;
    if (bytes.size() >= 8 && std::memcmp(b, kPngMagic, 8) == 0) {
        h.format = PictureFormat::Png;
        // The first chunk must be IHDR: length 13, then width and height.
        if (bytes.size() < 8 + 8 + 13 || Be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) {
            error = "broken PNG: no image header";
            return false;
        }
        const uint32_t w = Be32(b + 16), hgt = Be32(b + 20);
        // Sizes above the limit are refused below; clamp so the text shows what was claimed.
        h.width = w > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(w);
        h.height = hgt > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(hgt);
    } else if (bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        h.format = PictureFormat::Jpeg;
        JpegWalk w = WalkJpeg(bytes, true);
        if (!w.error.empty()) {
            error = w.error;
            return false;
        }
        if (!w.frame) {
            error = "truncated JPEG: no frame header";
            return false;
        }
        h.width = w.width;
        h.height = w.height;
    } else {
        error = "not a PNG or JPEG picture" + Lookalike(bytes);
        return false;
    }
    const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
    if (h.width <= 0 || h.height <= 0) {
        error = "picture of " + size + " pixels has no area";
        return false;
    }
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
        static_cast<long long>(h.width) * h.height > kMaxPicturePixels) {
        error = "picture of " + size + " pixels is over the limit (" + std::to_string(kMaxPictureSide) +
                " a side, " + std::to_string(kMaxPicturePixels) + " pixels)";
        return false;
    }
    out = h;
    return true;
}

std::shared_ptr<Texture> DecodePicture(const std::string& bytes, std::string& error,
                                       const std::string& textureName) {
    PictureHeader h;
    if (!ReadPictureHeader(bytes, h, error)) return nullptr;
    const bool png = h.format == PictureFormat::Png;
    if (png && !CheckPngImageData(bytes, h, error)) return nullptr;
    // libjpeg pads a JPEG that stops early with grey and only warns; refuse it here instead.
    if (!png) {
        JpegWalk w = WalkJpeg(bytes, false);
        if (!w.error.empty() || !w.ended) {
            error = w.error.empty() ? "truncated JPEG: no end-of-image marker" : w.error;
            return nullptr;
        }
    }

    // One picture at a time goes through SDL: SDL_image sets its loaders up on first use without a
    // lock of its own, and SDL's pixel-format cache is guarded in ways ThreadSanitizer cannot see.
    // Declared before the surfaces, so they are freed while it is held.
    static std::mutex sdlUse;
    std::lock_guard<std::mutex> lock(sdlUse);
    SDL_RWops* rw = bytes.size() > INT_MAX ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = "cannot read the picture";
        return nullptr;
    }
    Surface decoded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    const char* kind = png ? "PNG" : "JPEG";
    if (!decoded) {
        error = std::string("broken ") + kind + ": " + IMG_GetError();
        return nullptr;
    }
    if (decoded->w != h.width || decoded->h != h.height) {
        error = std::string("broken ") + kind + ": decoded size differs from its header";
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A whatever the machine, as the texture holds it.
    Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return nullptr;
    }
    const size_t row = static_cast<size_t>(h.width) * 4;
    std::vector<uint8_t> pixels(row * h.height);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // The texture's row 0 is the bottom row.
    for (int y = 0; y < h.height; ++y)
        std::memcpy(pixels.data() + row * (h.height - 1 - y), src + static_cast<size_t>(y) * rgba->pitch, row);
    return Texture::FromPixels(h.width, h.height, std::move(pixels), textureName);
}

}  // namespace ty::net
