// The game service's achievement ids of this game: achievement_k belongs to ninja level k.
#pragma once

namespace GPGSIds {

// The strings differ only in their last two characters, which repeat the number in the constant's
// name, padded to two digits: achievement_1 ends in 01 and achievement_30 in 30. An id passed to
// ReportProgress becomes the key in the profile's achievement file, so changing a string here
// would leave progress stored under the old key.
inline constexpr const char* achievement_1 = "CgkIy9bT4OEYEAIQ01";
inline constexpr const char* achievement_2 = "CgkIy9bT4OEYEAIQ02";
inline constexpr const char* achievement_3 = "CgkIy9bT4OEYEAIQ03";
inline constexpr const char* achievement_4 = "CgkIy9bT4OEYEAIQ04";
inline constexpr const char* achievement_5 = "CgkIy9bT4OEYEAIQ05";
inline constexpr const char* achievement_6 = "CgkIy9bT4OEYEAIQ06";
inline constexpr const char* achievement_7 = "CgkIy9bT4OEYEAIQ07";
inline constexpr const char* achievement_8 = "CgkIy9bT4OEYEAIQ08";
inline constexpr const char* achievement_9 = "CgkIy9bT4OEYEAIQ09";
// From here on the number fills both digits and needs no padding. These are plain character
// pointers, so compare their text, for example through std::string, and not the pointers.
inline constexpr const char* achievement_10 = "CgkIy9bT4OEYEAIQ10";
inline constexpr const char* achievement_11 = "CgkIy9bT4OEYEAIQ11";
inline constexpr const char* achievement_12 = "CgkIy9bT4OEYEAIQ12";
inline constexpr const char* achievement_13 = "CgkIy9bT4OEYEAIQ13";
inline constexpr const char* achievement_14 = "CgkIy9bT4OEYEAIQ14";
inline constexpr const char* achievement_15 = "CgkIy9bT4OEYEAIQ15";
// In a catalogue that follows this order, this entry has index 15 and starts the right column of
// the achievement screen.
inline constexpr const char* achievement_16 = "CgkIy9bT4OEYEAIQ16";
inline constexpr const char* achievement_17 = "CgkIy9bT4OEYEAIQ17";
inline constexpr const char* achievement_18 = "CgkIy9bT4OEYEAIQ18";
inline constexpr const char* achievement_19 = "CgkIy9bT4OEYEAIQ19";
inline constexpr const char* achievement_20 = "CgkIy9bT4OEYEAIQ20";
inline constexpr const char* achievement_21 = "CgkIy9bT4OEYEAIQ21";
inline constexpr const char* achievement_22 = "CgkIy9bT4OEYEAIQ22";
inline constexpr const char* achievement_23 = "CgkIy9bT4OEYEAIQ23";
inline constexpr const char* achievement_24 = "CgkIy9bT4OEYEAIQ24";
inline constexpr const char* achievement_25 = "CgkIy9bT4OEYEAIQ25";
inline constexpr const char* achievement_26 = "CgkIy9bT4OEYEAIQ26";
inline constexpr const char* achievement_27 = "CgkIy9bT4OEYEAIQ27";
inline constexpr const char* achievement_28 = "CgkIy9bT4OEYEAIQ28";
inline constexpr const char* achievement_29 = "CgkIy9bT4OEYEAIQ29";
inline constexpr const char* achievement_30 = "CgkIy9bT4OEYEAIQ30";

}  // namespace GPGSIds
