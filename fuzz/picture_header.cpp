// A downloaded picture: the header check, the work checks and the decode itself (a decode that
// hangs or runs long shows as a libFuzzer timeout).
#include "FuzzTarget.h"
#include "platform/net/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = FuzzText(data, size);
    ty::net::PictureHeader header;
    std::string error;
    ty::net::ReadPictureHeader(bytes, header, error);
    ty::net::DecodePicture(bytes, error);
    return 0;
}
