// Pictures as they arrive from the network: good PNG and JPEG decoded the right way up, and
// everything else refused with the reason, before any decoder sees it where possible.
#include <gmock/gmock.h>
#include <stb/stb_image_write.h>

#include "NetFixture.h"
#include "platform/net/Picture.h"
#include "platform/net/PictureDecode.h"

#include <chrono>
#include <thread>

namespace ty::test {
namespace {

using ::testing::HasSubstr;
using net::DecodePicture;

// A w×h RGBA image, top row first: the top half red, the bottom half blue, the top-left pixel
// white (a marker for orientation in lossless files).
std::vector<uint8_t> Pixels(int w, int h) {
    // The size_t cast comes first so that the whole product is computed in size_t. Callers pass
    // sizes of at least 1x1, since the marker below writes to pixel 0.
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 4];
            // Integer division gives the middle row of an odd height to the blue half, and an
            // image one row high is all blue apart from its marker.
            const bool top = y < h / 2;
            q[0] = top ? 255 : 0;
            q[1] = 0;
            q[2] = top ? 0 : 255;
            q[3] = 255;
        }
    // The marker goes in after the loop, which would otherwise paint over it; alpha keeps the 255
    // the loop gave it.
    p[0] = p[1] = p[2] = 255;
    return p;
}

// The stb writers may hand over one file in several pieces, in order, so each piece is added to
// the end of the string that ctx points to.
void Append(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }

std::string Png(int w, int h) {
    std::string out;
    auto p = Pixels(w, h);
    stbi_write_png_to_func(Append, &out, w, h, 4, p.data(), w * 4);
    return out;
}

std::string Jpeg(int w, int h) {
    std::string out;
    auto p = Pixels(w, h);
    stbi_write_jpg_to_func(Append, &out, w, h, 4, p.data(), 95);
    return out;
}

// The offset of a JPEG's frame header size fields (height, then width).
size_t JpegSizeAt(const std::string& j) {
    // The search begins after the two-byte start marker and looks for FF C0, the baseline frame
    // marker. Two marker bytes, two length bytes and one precision byte precede the height, hence
    // i + 5.
    for (size_t i = 2; i + 1 < j.size(); ++i)
        if (uint8_t(j[i]) == 0xFF && uint8_t(j[i + 1]) == 0xC0) return i + 5;
    return std::string::npos;
}

std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
    // Width and height are big-endian 32-bit fields at offsets 16 and 20, after the 8-byte
    // signature and the chunk's length and type. A width of 2049 becomes 00 00 08 01. The chunk's
    // checksum is not recomputed.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

std::string WithJpegSize(std::string jpeg, int w, int h) {
    // The input must contain a frame header, as the offset is used unchecked. The fields are 16
    // bits, high byte first: 60000 is written as EA 60.
    const size_t at = JpegSizeAt(jpeg);
    jpeg[at] = static_cast<char>(h >> 8);
    jpeg[at + 1] = static_cast<char>(h);
    jpeg[at + 2] = static_cast<char>(w >> 8);
    jpeg[at + 3] = static_cast<char>(w);
    return jpeg;
}

// A chunk as a PNG holds it: length, type, data, and a CRC-32 of type and data.
std::string PngChunk(const char* type, const std::string& data) {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<uint32_t>(data.size())) + body + be32(~crc);
}

// The PNG with `extra` bytes of image data in one more IDAT chunk before its end.
std::string WithSurplusImageData(const std::string& png, size_t extra) {
    const size_t iend = png.size() - 12;
    return png.substr(0, iend) + PngChunk("IDAT", std::string(extra, '\0')) + png.substr(iend);
}

// The JPEG with `n` more scans (a scan header and one byte of data each) before its end.
std::string WithExtraScans(const std::string& jpeg, int n) {
    const std::string scan = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + "\x2A";
    std::string more;
    for (int i = 0; i < n; ++i) more += scan;
    return jpeg.substr(0, jpeg.size() - 2) + more + jpeg.substr(jpeg.size() - 2);
}

bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

TEST(Picture, PngDecodesExactlyWithTheTopRowLast) {
    std::string error;
    auto tex = DecodePicture(Png(6, 4), error, "house-ad");
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 6);
    EXPECT_EQ(tex->height(), 4);
    EXPECT_EQ(tex->name(), "house-ad");
    // Texture row 0 is the bottom of the picture, so in a picture 4 rows high the first image row
    // is read at y = 3.
    EXPECT_EQ(tex->GetPixel(0, 3), glm::u8vec4(255, 255, 255, 255));  // the image's top-left
    EXPECT_EQ(tex->GetPixel(1, 3), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(tex->GetPixel(5, 0), glm::u8vec4(0, 0, 255, 255));
}

TEST(Picture, JpegDecodesTheRightWayUp) {
    std::string error;
    auto tex = DecodePicture(Jpeg(32, 32), error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 32);
    EXPECT_EQ(tex->height(), 32);
    // With 32 rows, y = 24 is image row 7 and y = 8 is row 23. Both lie well away from the colour
    // edge at row 16, where JPEG loss would blur the two halves.
    EXPECT_TRUE(Near(tex->GetPixel(16, 24), {255, 0, 0, 255}, 12));  // upper half red
    EXPECT_TRUE(Near(tex->GetPixel(16, 8), {0, 0, 255, 255}, 12));   // lower half blue
}

TEST(Picture, HeaderSizeIsReadWithoutDecoding) {
    std::string error;
    net::PictureHeader h;
    ASSERT_TRUE(net::ReadPictureHeader(Jpeg(40, 24).substr(0, 400), h, error)) << error;
    EXPECT_EQ(h.format, net::PictureFormat::Jpeg);
    EXPECT_EQ(h.width, 40);
    EXPECT_EQ(h.height, 24);
    // 33 bytes are the 8-byte signature plus the 25-byte header chunk, so no pixel data is
    // present. A width of 2048 is still accepted; 2049 is refused in the next test.
    ASSERT_TRUE(net::ReadPictureHeader(Png(2048, 1).substr(0, 33), h, error)) << error;
    EXPECT_EQ(h.format, net::PictureFormat::Png);
    EXPECT_EQ(h.width, 2048);
}

TEST(Picture, RefusedAndBrokenBytesNameTheReason) {
    const std::string png = Png(8, 8), jpeg = Jpeg(64, 64);
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"huge PNG", WithPngSize(png, 100000, 100000), "picture of 100000x100000 pixels is over the limit"},
        {"wide PNG", WithPngSize(png, 2049, 1), "picture of 2049x1 pixels is over the limit"},
        {"empty PNG", WithPngSize(png, 0, 8), "picture of 0x8 pixels has no area"},
        {"huge JPEG", WithJpegSize(jpeg, 60000, 60000), "picture of 60000x60000 pixels is over the limit"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x80\x00\x00", "not a PNG or JPEG picture (it is a GIF)"},
        {"SVG", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "not a PNG or JPEG picture (it is text: SVG, XML or HTML)"},
        {"nothing", "", "not a PNG or JPEG picture"},
        {"PNG cut in its header", png.substr(0, 20), "broken PNG: no image header"},
        {"PNG cut in its data", png.substr(0, png.size() - 20), "broken PNG: "},
        {"JPEG cut in its data", jpeg.substr(0, jpeg.size() / 2), "truncated JPEG: no end-of-image marker"},
        {"JPEG cut before its frame", jpeg.substr(0, 30), "truncated JPEG: no frame header"},
        // Inside the pixel limits but not the work: scans without end, image data past the pixels.
        {"JPEG of 65 scans", WithExtraScans(jpeg, 64), "JPEG with more than 64 scans refused"},
        {"1x1 PNG with 1 MiB more image data", WithSurplusImageData(Png(1, 1), 1u << 20),
         "PNG with more image data than a 1x1 picture can need refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(DecodePicture(c.bytes, error), nullptr);
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Decoded off the main thread; what runs past the budget is given up with the reason.
TEST(Picture, ADecodeRunsOnItsOwnThreadWithinItsBudget) {
    auto good = net::PictureDecode::Start(Png(6, 4), "house-ad");
    while (!good->Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(good->texture()) << good->error();
    EXPECT_EQ(good->texture()->width(), 6);

    auto refused = net::PictureDecode::Start("GIF89a");
    while (!refused->Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(refused->texture(), nullptr);
    EXPECT_THAT(refused->error(), HasSubstr("it is a GIF"));

    auto late = net::PictureDecode::Start(Png(256, 256), "", std::chrono::milliseconds(0));
    ASSERT_TRUE(late->Finished()) << "a budget of nothing has passed at once";
    EXPECT_EQ(late->texture(), nullptr);
    EXPECT_EQ(late->error(), "decoding took longer than 0 ms; given up");
}

TEST_F(NetTest, ADownloadedPictureDecodes) {
    server().SetBytes(Png(16, 16));
    net::WebResult r = Fetch(server().Url("/bytes"));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string error;
    auto tex = DecodePicture(r.body, error);
    ASSERT_TRUE(tex) << error;
    // Column 8 of the top row is clear of the white marker in column 0, so plain red is expected.
    EXPECT_EQ(tex->GetPixel(8, 15), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace ty::test
