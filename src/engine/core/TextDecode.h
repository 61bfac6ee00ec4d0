#pragma once
// Text decoding for the game tables: UTF-8 behind a byte-order mark, otherwise CP949 (the
// superset of EUC-KR that Korean Windows tools write).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True when the bytes begin with EF BB BF.
bool HasUtf8Bom(const std::vector<uint8_t>& bytes);
// UTF-8 text of a table file; `encodingName` receives "UTF-8" or "CP949". Bad sequences become
// U+FFFD and one warning names the first bad byte offset.
std::string DecodeTableText(const std::vector<uint8_t>& bytes, std::string* encodingName = nullptr);
// CP949 bytes to UTF-8, bad sequences as U+FFFD (one warning).
std::string Cp949ToUtf8(std::string_view cp949);
// UTF-8 text to CP949 bytes; characters CP949 lacks become '?' (one warning).
std::string Utf8ToCp949(std::string_view utf8);

}  // namespace engine
