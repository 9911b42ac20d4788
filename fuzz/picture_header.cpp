// The header check of a downloaded picture, before anything is decoded.
#include "FuzzTarget.h"
#include "platform/net/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ty::net::PictureHeader header;
    std::string error;
    ty::net::ReadPictureHeader(FuzzText(data, size), header, error);
    return 0;
}
