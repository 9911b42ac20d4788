#pragma once
// Replaces a small file so that a crash leaves either the old content or the new one, never a
// torn mix: write a temp file beside it, fsync, rename over the target, fsync the directory.
#include <string>

namespace ty {

// False with `error` ("rename: Permission denied", ...) when the file was not replaced; the old
// file is then unchanged and the temp file removed. Missing parent directories are created.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error);

}  // namespace ty
