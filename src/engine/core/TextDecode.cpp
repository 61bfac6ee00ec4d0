#include "engine/core/TextDecode.h"

#include "engine/core/Log.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// iconv_t with RAII; glibc keeps the conversion tables loaded after the first open, so opening
// one per call costs little next to a table file.
class Converter {
public:
    Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle; }

private:
    iconv_t handle;
};

struct BadBytes {
    std::size_t firstOffset = 0;
    std::size_t count = 0;
    void Note(std::size_t offset) {
        if (count++ == 0) firstOffset = offset;
    }
};

// Converts `input`, handing the offset of every byte iconv rejects to `onBad` (which appends a
// stand-in) and going on one byte later: a bad CP949 lead byte must not swallow the ASCII byte
// after it.
template <typename OnBad>
bool Convert(const char* to, const char* from, std::string_view input, std::string& output, OnBad onBad) {
    Converter converter(to, from);
    if (!converter.ok()) {
        Log::Error(std::string("Text: iconv cannot convert ") + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    output.reserve(output.size() + input.size() * 3 / 2 + 16);
    char* in = const_cast<char*>(input.data());  // iconv's signature predates const
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        output.append(buffer, sizeof buffer - outLeft);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ: a byte that starts no character here; EINVAL: a character cut off at the end.
        onBad(output, static_cast<std::size_t>(in - input.data()));
        ++in;
        --inLeft;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    return true;
}

void WarnBad(const BadBytes& bad, const char* what) {
    if (bad.count == 0) return;
    Log::Warning(std::string("Text: ") + what + " at byte offset " + std::to_string(bad.firstOffset) + " (" +
                 std::to_string(bad.count) + " byte(s) replaced)");
}

std::string DecodeCp949(std::string_view bytes, std::size_t offsetBase) {
    std::string text;
    BadBytes bad;
    auto replace = [&](std::string& out, std::size_t offset) {
        bad.Note(offsetBase + offset);
        out += kReplacement;
    };
    if (!Convert("UTF-8", "CP949", bytes, text, replace)) return std::string(bytes);
    WarnBad(bad, "invalid CP949 byte");
    return text;
}

// Length of the valid UTF-8 sequence at `i`, or 0. Rejects overlong forms, surrogates and
// values past U+10FFFF, as a strict decoder must.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return length;
}

// Valid UTF-8 comes back byte for byte; each bad byte becomes U+FFFD.
std::string CheckUtf8(std::string_view bytes, std::size_t offsetBase) {
    std::string text;
    text.reserve(bytes.size());
    BadBytes bad;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            bad.Note(offsetBase + i);
            text += kReplacement;
            ++i;
        } else {
            text.append(bytes.substr(i, length));
            i += length;
        }
    }
    WarnBad(bad, "invalid UTF-8 byte");
    return text;
}

std::string_view AsChars(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool HasUtf8Bom(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

std::string DecodeTableText(const std::vector<uint8_t>& bytes, std::string* encodingName) {
    const bool utf8 = HasUtf8Bom(bytes);
    if (encodingName) *encodingName = utf8 ? "UTF-8" : "CP949";
    if (utf8) return CheckUtf8(AsChars(bytes).substr(3), 3);
    return DecodeCp949(AsChars(bytes), 0);
}

std::string Cp949ToUtf8(std::string_view cp949) { return DecodeCp949(cp949, 0); }

std::string Utf8ToCp949(std::string_view utf8) {
    std::string bytes;
    BadBytes bad;
    // A character CP949 lacks is several UTF-8 bytes; skip its continuation bytes too so that
    // it becomes one '?'.
    std::size_t skipUntil = 0;
    auto replace = [&](std::string& out, std::size_t offset) {
        if (offset < skipUntil) return;
        bad.Note(offset);
        out += '?';
        const std::size_t length = Utf8SequenceLength(utf8, offset);
        skipUntil = offset + (length == 0 ? 1 : length);
    };
    if (!Convert("CP949", "UTF-8", utf8, bytes, replace)) return std::string(utf8);
    WarnBad(bad, "character without a CP949 form");
    return bytes;
}

}  // namespace engine
