/*
 * Wraps a save document into a single line that survives copying by hand, and unwraps it again.
 * Encoding compresses the text, turns the bytes into base64 and appends a checksum of the
 * uncompressed text. Decoding goes the opposite way and stops at the first problem: trimming,
 * length, prefix, version, the two dots, base64, unpacking under a size limit, and finally the
 * checksum. Each refusal carries a message meant for the player. Whether the document inside makes
 * sense is not judged here.
 */
#include "save/SaveExport.h"

#include <zlib.h>

#include <array>
#include <cstdio>

#include "engine/core/Application.h"
#include "save/SaveDocument.h"

namespace SaveExport {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
    std::string out;
    // Every started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        // Takes the 24 bits six at a time from the top. The bytes 1, 2, 3 form 0x010203, which
        // splits into 0, 16, 8, 3 and comes out as "AQID".
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        // One leftover byte gives two characters and "==", two give three characters and "="; the
        // missing low bits are zero.
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (rest == 2) n |= uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Returns 0 to 63, or -1 for anything outside the alphabet. That includes "=" and whitespace, so a
// line broken in the middle fails to decode.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole quads only, padding only at the end.
bool Unbase64(std::string_view text, std::string& out) {
    if (text.empty() || text.size() % 4 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the third and fourth place of the last quad; elsewhere "="
            // falls through to Sextet and is refused.
            if (c == '=' && last && j >= 2) {
                v[j] = 0;
                ++pad;
                continue;
            }
            // Once padding has begun nothing else may follow, so "AB=C" is refused.
            if (pad) return false;
            v[j] = Sextet(c);
            if (v[j] < 0) return false;
        }
        const uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += char((n >> 16) & 0xFF);
        // Two padding signs leave one real byte, one leaves two, none leaves three.
        if (pad < 2) out += char((n >> 8) & 0xFF);
        if (pad < 1) out += char(n & 0xFF);
    }
    return true;
}

uint32_t Crc(std::string_view bytes) {
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Hex8(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Inflates at most `limit` bytes; false when the stream is damaged, cut or larger.
bool Inflate(const std::string& in, std::size_t limit, std::string& out) {
    // The zeroed struct has null allocator hooks, which makes zlib use its default ones.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    std::array<char, 16384> buf;
    int rc = Z_OK;
    out.clear();
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf.data());
        zs.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf.data(), buf.size() - zs.avail_out);
        // The limit is tested after each 16 KiB chunk, so a small input that expands enormously is
        // stopped at most one chunk past `limit`.
        if (out.size() > limit) {
            rc = Z_BUF_ERROR;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // the input ended before the stream did: the line was cut
            break;
        }
    }
    // Success needs the end of the stream and no input left over, so bytes appended behind a
    // complete stream are refused as well.
    const bool whole = rc == Z_STREAM_END && zs.avail_in == 0;
    // The loop leaves by break, not by return, so the zlib state is released on failure too.
    inflateEnd(&zs);
    return whole;
}

Decoded Refuse(std::string error) {
    Decoded d;
    d.error = std::move(error);
    return d;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Encode(std::string_view document) {
    // `size` goes in as the room available and comes back as the bytes used, hence the resize
    // below. If compression fails, the result is an empty string.
    uLongf size = compressBound(static_cast<uLong>(document.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(document.data()),
                  static_cast<uLong>(document.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(size);
    return "SR" + std::to_string(kVersion) + "." + Base64(packed) + "." + Hex8(Crc(document));
}

Decoded Decode(std::string_view line) {
    while (!line.empty() && Space(line.front())) line.remove_prefix(1);
    while (!line.empty() && Space(line.back())) line.remove_suffix(1);
    if (line.empty()) return Refuse("the text is empty; copy the whole exported line");
    if (line.size() > kMaxLineBytes)
        return Refuse("the text is " + std::to_string(line.size()) + " bytes, longer than any export; copy only the exported line");
    if (line.size() < 3 || line.substr(0, 2) != "SR")
        return Refuse("the text is not an exported progress (it must start with \"SR\")");
    const std::size_t dot = line.find('.');
    // Without a dot, everything after "SR" counts as the version. A bare "SR1" therefore passes
    // the version tests and is refused below as cut.
    const std::string_view versionText = line.substr(2, dot == std::string_view::npos ? std::string_view::npos : dot - 2);
    int version = 0;
    for (char c : versionText) {
        // The limit is tested before each multiplication, so the value stays at or below 10009 and
        // cannot overflow however many digits follow.
        if (c < '0' || c > '9' || version > 1000) return Refuse("the export's version is not a number");
        version = version * 10 + (c - '0');
    }
    if (versionText.empty()) return Refuse("the export's version is missing");
    // Comes before the rest of the layout is examined, so a line from a later version gets the
    // advice to update even if its parts are arranged differently.
    if (version > kVersion)
        return Refuse("the export comes from a newer game (version " + std::to_string(version) +
                      "); update the game to import it");
    if (version < 1) return Refuse("the export's version " + std::to_string(version) + " is unknown");
    // Exactly two dots must be present; a third one suggests that two lines were joined.
    const std::size_t second = dot == std::string_view::npos ? dot : line.find('.', dot + 1);
    if (second == std::string_view::npos || line.find('.', second + 1) != std::string_view::npos)
        return Refuse("the export is cut or joined with other text; copy the whole line again");
    const std::string_view body = line.substr(dot + 1, second - dot - 1);
    const std::string_view check = line.substr(second + 1);
    if (check.size() != 8) return Refuse("the export's checksum is cut; copy the whole line again");
    std::string packed;
    if (!Unbase64(body, packed)) return Refuse("the export is damaged (not base64); copy the whole line again");
    Decoded d;
    if (!Inflate(packed, SaveDocument::kMaxBytes, d.document))
        return Refuse("the export is damaged or cut (it does not unpack); copy the whole line again");
    // Compared as text with lowercase hex digits, and taken over the unpacked document, so it
    // covers the whole path back through base64 and zlib.
    if (Hex8(Crc(d.document)) != check)
        return Refuse("the export's checksum does not match; the text was changed or damaged");
    d.ok = true;
    return d;
}

std::string FilePath() { return engine::Application::persistentDataPath() + "/" + kFileName; }

}  // namespace SaveExport
