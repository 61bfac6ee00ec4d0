// The development banner server: makes a folder of sample banners (banner.txt, two pictures and
// a short video, all drawn by our own code) and serves it on 127.0.0.1 until interrupted.
//
//   banner-server [--port 8080] [--dir DIR]
//   shadow-riser --banner-url http://127.0.0.1:8080/banner.txt
#include <SDL.h>
extern "C" {
#include <libavutil/log.h>
}

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "BannerSamples.h"
#include "HttpFolderServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
// The handler only sets a flag, as little else is allowed in a signal handler; main does the
// actual shutdown.
void OnSignal(int) { stopRequested = 1; }
}  // namespace

// Exits with 2 for bad arguments, 1 when listening or writing the samples fails, and 0 after a
// signal.
int main(int argc, char** argv) {
    int port = 8080;
    std::string dir = (std::filesystem::temp_directory_path() / "shadow-riser-banners").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails the i + 1 test and ends in the usage
        // message.
        if (a == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::cerr << "usage: banner-server [--port N] [--dir DIR]\n";
            return 2;
        }
    }
    // Checked before the server narrows the port to 16 bits, where 65536 would turn into 0.
    if (port < 0 || port > 65535) {
        std::cerr << "banner-server: --port takes 0 to 65535\n";
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    // Listening comes before writing the samples because banner.txt holds the base URL, and with
    // --port 0 the port is known only once bound.
    bannerdev::HttpFolderServer server(dir, port);
    if (!server.listening()) {
        std::cerr << "banner-server: cannot listen on 127.0.0.1:" << port << " (in use? try --port)\n";
        return 1;
    }
    const std::string base = server.Url("/");
    if (!bannerdev::WriteSampleFolder(dir, base)) {
        std::cerr << "banner-server: cannot write the sample banners to " << dir << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "banner-server: serving " << dir << " at " << base << "\n"
              << "run the game with: shadow-riser --banner-url " << base << "banner.txt\n"
              << std::flush;
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Joins the server's threads; the destructor's own Stop then has nothing left to do.
    server.Stop();
    return 0;
}
