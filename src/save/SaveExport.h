#pragma once
// The progress as one line of text to carry by hand between installs: the save document,
// compressed (zlib) and base64-encoded, behind a version and followed by a checksum:
//
//   SR1.<base64 of the compressed document>.<crc32 of the document, 8 hex digits>
//
// Decoding only unwraps the line; the document inside is then checked exactly as a cloud load
// checks it (GooglePlayGame::ApplyGameData), so an import is taken whole or not at all.

#include <string>
#include <string_view>

namespace SaveExport {

inline constexpr int kVersion = 1;
// Longest line read: a document at SaveDocument::kMaxBytes never compresses to more.
inline constexpr std::size_t kMaxLineBytes = 512 * 1024;
// The file an export is written to and an import read from, in the persistent folder.
inline constexpr const char* kFileName = "progress-export.txt";

struct Decoded {
    bool ok = false;
    std::string document;
    std::string error;  // why the line was refused, naming what to do about it
};

// The line of `document`.
std::string Encode(std::string_view document);
// The document of a line; surrounding whitespace is ignored.
Decoded Decode(std::string_view line);

// The export file's full path.
std::string FilePath();

}  // namespace SaveExport
