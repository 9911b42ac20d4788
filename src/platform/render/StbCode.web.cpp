// Debian's stb package compiles stb's code into a library for the host; the browser build
// compiles it here from the same headers.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
