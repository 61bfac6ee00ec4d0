// Names of the shared libraries the engine opens at run time (libcurl, FFmpeg's) rather than
// linking them at start-up.
#pragma once

#include <string>

namespace engine {

// The file name the platform's loader knows a library by, with the major version the headers
// were for: "libavutil.so.58" on Linux, "libavutil.58.dylib" on macOS, "avutil-58.dll" on Windows,
// and "libavutil.so" on Android, where libraries are packaged in the app without a version.
std::string SharedLibraryName(const char* name, int major);

}  // namespace engine
