/*
 * Turns configuration text, picture bytes, addresses and clock values into plain results,
 * answering std::nullopt or an empty string for input it cannot use. The functions share no state,
 * so they can be called in any order. ParseInteger serves both the on/off switch and the API
 * level, Checked serves both picture formats, and RefreshBucketLocal only supplies the time-zone
 * offsets for RefreshBucket.
 */
#include "startup/BannerConfig.h"

#include <charconv>
#include <cctype>
#include <ctime>

namespace banner {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool SafeChar(char c) {
    // A negative char passed to std::isalnum is undefined behaviour, hence the cast; the 0x80 test
    // keeps the result for non-ASCII bytes independent of the locale.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x80 && std::isalnum(u)) || c == '.' || c == '-' || c == '_';
}

// The caller guarantees four bytes from at. Each byte is widened before its shift, since a byte of
// 0x80 or more shifted by 24 would not fit an int.
uint32_t Big32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

std::optional<PictureSize> Checked(uint32_t w, uint32_t h) {
    // The upper bound, 1048576 a side, also ensures that both values fit the int fields.
    if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

std::vector<std::string> SplitConfigLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The piece after the last "\n" is added too, so "1\n" gives "1" and "", and an empty text
    // gives one empty line.
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error code covers overflow and missing digits; the pointer test refuses leftovers such
    // as the "a" of "12a".
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return value;
}

bool BannersOn(const std::vector<std::string>& lines) { return !lines.empty() && ParseInteger(lines[0]) == 1; }

std::string SafeFileName(std::string_view url) {
    // The query goes before the last slash is sought, because it may hold slashes itself:
    // "x/a.png?u=b/c" gives "a.png".
    url = url.substr(0, url.find_first_of("?#"));
    const size_t slash = url.find_last_of('/');
    if (slash != std::string_view::npos) url.remove_prefix(slash + 1);
    std::string name;
    for (const char c : url)
        if (SafeChar(c)) name += c;
    if (name.size() > 128) name.erase(0, name.size() - 128);  // keep the extension
    if (name.find_first_not_of('.') == std::string::npos) return "";
    // A banner stored under this name would overwrite the saved configuration.
    if (name == kLocalConfigName) return "";
    return name;
}

std::optional<PictureSize> ReadPictureSize(std::span<const uint8_t> b) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
        if (Big32(b, 12) != 0x49484452u) return std::nullopt;  // "IHDR" comes first
        return Checked(Big32(b, 16), Big32(b, 20));
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    // JPEG: walk the marker segments up to the first start of frame.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so only one byte is skipped.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const size_t length = (size_t(b[at + 2]) << 8) | b[at + 3];
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range but do not start a frame, so they are skipped by
        // their length.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            const uint32_t h = (uint32_t(b[at + 5]) << 8) | b[at + 6];
            const uint32_t w = (uint32_t(b[at + 7]) << 8) | b[at + 8];
            return Checked(w, h);
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

int32_t RefreshBucket(int64_t unixNow, int64_t offsetNow, int64_t offset2019, int hours) {
    if (hours <= 0) hours = 24;
    const int64_t seconds = (unixNow + offsetNow) - (kUnixAt2019 + offset2019);
    // The difference is truncated to 32 bits before the division.
    const auto truncated = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
    // Division rounds towards zero: 200000 seconds with 24 hours give 200000 / 86400 = 2, and
    // times less than one period before the start also give 0.
    return truncated / (hours * 3600);
}

int32_t RefreshBucketLocal(int64_t unixNow, int hours) {
    auto offsetAt = [](int64_t t) -> int64_t {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm local{};
        if (!localtime_r(&tt, &local)) return 0;
        return local.tm_gmtoff;
    };
    // Each instant gets its own offset, so that daylight saving in force at only one of them is
    // counted.
    return RefreshBucket(unixNow, offsetAt(unixNow), offsetAt(kUnixAt2019), hours);
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x80 && std::isalnum(u)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes "%20". Multi-byte characters are encoded
            // byte by byte.
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string StorePageUrl(std::string_view templ, std::string_view productId) {
    const std::string id = PercentEncode(productId);
    std::string url(templ);
    const size_t at = url.find("{id}");
    if (at != std::string::npos) return url.replace(at, 4, id);
    // A template that already has a query gets "&id=", so that the id becomes a further parameter.
    return url + (url.find('?') == std::string::npos ? "?id=" : "&id=") + id;
}

std::optional<int> ReadApiLevel(std::string_view os) {
    const size_t dash = os.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // "API-29 (x" yields the three characters "29 ", which ParseInteger trims to 29. A dash at the
    // very end leaves an empty text and so no level.
    return ParseInteger(os.substr(dash + 1, 3));
}

}  // namespace banner
