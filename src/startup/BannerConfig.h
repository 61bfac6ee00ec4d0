// The banner configuration text and the rules that keep what arrives from the network in its
// place: line splitting, the switch, safe stored names, size checks of pictures, the refresh
// bucket, the store page address and the Android API level. No engine state: every function
// here is pure and fuzzed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace banner {

// Limits of what a load takes from the network.
constexpr size_t kMaxConfigBytes = size_t(64) << 10;
constexpr size_t kMaxBannerFileBytes = size_t(16) << 20;
// Largest banner picture accepted, pixels a side (a full-screen banner needs far less).
constexpr int kMaxPictureSide = 4096;
// The local copy of the last configuration, kept in the banner folder.
constexpr const char* kLocalConfigName = "bannerinfo3.txt";

// Lines split at "\n", every "\r" removed; a trailing empty line stays (it is harmless).
std::vector<std::string> SplitConfigLines(std::string_view text);
// A decimal integer with white space around it allowed; none for anything else.
std::optional<int> ParseInteger(std::string_view text);
// Line 0 is the integer 1.
bool BannersOn(const std::vector<std::string>& lines);

// What a line of the record part is, by its position from line 1.
enum class RecordField { Type = 0, Url = 1, ProductId = 2 };
inline RecordField FieldOfLine(size_t line) { return static_cast<RecordField>((line - 1) % 3); }

// The stored name of a banner file: the part of the address after its last "/", without query
// or fragment, reduced to letters, digits, '.', '-' and '_'; empty when nothing safe is left
// (also for "." and "..", names of dots only, and the local configuration's own name).
std::string SafeFileName(std::string_view url);

// Pixel size from a PNG or JPEG header; none when the bytes are neither or the header is cut.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> ReadPictureSize(std::span<const uint8_t> bytes);

// Refresh bucket: whole periods of `hours` between local 2019-01-01 00:00 UTC and `unixNow`,
// both read in local time (`offsetNow` and `offset2019` are the local offsets from UTC in seconds
// at the two instants). A period of 0 or less counts as 24 hours.
int32_t RefreshBucket(int64_t unixNow, int64_t offsetNow, int64_t offset2019, int hours);
// The same with this machine's time zone.
int32_t RefreshBucketLocal(int64_t unixNow, int hours);
constexpr int64_t kUnixAt2019 = 1546300800;

// Percent-encodes everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);
// The store page: `templ` with "{id}" replaced by the encoded id (appended as "?id=" when the
// template has no placeholder).
std::string StorePageUrl(std::string_view templ, std::string_view productId);

// The API level after the first "-" of an Android operating-system description (three
// characters, white space allowed around the digits); none when there is no readable level.
std::optional<int> ReadApiLevel(std::string_view operatingSystem);

}  // namespace banner
