// Sample banners made by our own code, for the development banner server and the tests: two
// pictures (PNG and JPEG) of the game's house promotions, a short video, and the banner.txt that
// lists them.
#pragma once

#include <string>

namespace bannerdev {

// A picture of width × height in the game's palette with a large numeral; PNG or JPEG by the
// name's extension. False when it cannot be written.
bool WritePicture(const std::string& path, int width, int height, int variant);
// A video of `frames` frames at `fps` (a gold disc crossing the night sky) with a soft tone when
// `withSound`; MPEG-4 in an .mp4 or .avi container by the name's extension.
bool WriteVideo(const std::string& path, int width, int height, int frames, int fps, bool withSound);
// Writes promo_1.png, promo_2.jpg, promo_3.mp4 and a banner.txt that lists them as full-screen
// banners served from `baseUrl` (e.g. "http://127.0.0.1:8080/"). False on the first failure.
bool WriteSampleFolder(const std::string& folder, const std::string& baseUrl);

}  // namespace bannerdev
