/*
 * Picks one file name pattern at compile time for the target platform; Android's leaves the major
 * version out, so the argument has no effect there.
 */
#include "engine/core/SharedLibrary.h"

namespace engine {

std::string SharedLibraryName(const char* name, int major) {
#if defined(_WIN32)
    return std::string(name) + "-" + std::to_string(major) + ".dll";
#elif defined(__APPLE__)
    return "lib" + std::string(name) + "." + std::to_string(major) + ".dylib";
#elif defined(__ANDROID__)
    (void)major;
    return "lib" + std::string(name) + ".so";
#else
    return "lib" + std::string(name) + ".so." + std::to_string(major);
#endif
}

}  // namespace engine
