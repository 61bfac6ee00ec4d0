// The configuration text and the rules that keep what comes from the network in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BannerSamples.h"
#include "startup/BannerConfig.h"

using namespace banner;

// Exercises the banner configuration helpers one by one, without a server or a scene. They cover
// the path from raw text to use: splitting lines, reading the switch, turning an address into a
// stored file name, checking a picture's size, deciding when to refresh and building the store
// link. Most tests are tables of input and expected result, so a new rule is usually one more row.
// Only the picture test writes to disk, in a temporary folder it removes again.
TEST(BannerConfig, LinesLoseEveryCarriageReturnAndKeepTheirPositions) {
    const auto lf = SplitConfigLines("1\n1\nhttp://h/a.png\nid\n");
    const auto crlf = SplitConfigLines("1\r\n1\r\nhttp://h/a.png\r\nid\r\n");
    EXPECT_EQ(lf, crlf);
    ASSERT_EQ(lf.size(), 5u);  // the trailing empty line stays and is harmless
    EXPECT_EQ(lf[4], "");
    // A carriage return is dropped wherever it stands and never acts as a line break, so both
    // vanish and one line remains.
    EXPECT_EQ(SplitConfigLines("a\r\rb"), std::vector<std::string>{"ab"});
    EXPECT_EQ(FieldOfLine(1), RecordField::Type);
    EXPECT_EQ(FieldOfLine(5), RecordField::Url);
    EXPECT_EQ(FieldOfLine(9), RecordField::ProductId);
}

TEST(BannerConfig, TheSwitchIsTheIntegerOneWithSpaceAround) {
    // The whole line must be one integer equal to 1. Trailing letters, a decimal point and a
    // number too large for the integer all count as off.
    const std::pair<const char*, bool> cases[] = {{"1", true},  {" 1 ", true}, {"\t1", true}, {"+1", true},
                                                  {"0", false}, {"01x", false}, {"", false},  {"one", false},
                                                  {"2", false}, {"1.0", false}, {"99999999999", false}};
    for (const auto& [line, on] : cases) EXPECT_EQ(BannersOn({line}), on) << line;
    // A configuration without a single line is off as well.
    EXPECT_FALSE(BannersOn({}));
    EXPECT_EQ(ParseInteger(" -3 "), -3);
}

TEST(BannerConfig, StoredNamesArePlainNamesInsideTheBannerFolder) {
    // The name is what follows the last slash once query and fragment are cut; characters such as
    // backslash, percent sign and blanks are then dropped. Names with nothing usable left come
    // back empty, and so does bannerinfo3.txt, under which the configuration's own local copy is
    // stored.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/banners/promo_1.png", "promo_1.png"},
        {"http://h/p.png?size=2&x=/../../y#frag", "p.png"},
        {"../../x", "x"},
        {"/etc/passwd", "passwd"},
        {"http://h/..\\..\\evil.png", "....evil.png"},
        {"http://h/a%2F..%2Fb.jpg", "a2F..2Fb.jpg"},
        {"http://h/..", ""},
        {"http://h/.", ""},
        {"http://h/", ""},
        {"http://h/?only=query", ""},
        {"http://h/\xED\x95\x9C.png", ".png"},
        {"http://h/bannerinfo3.txt", ""},
        {"http://h/na me\t.mp4", "name.mp4"},
    };
    for (const auto& [url, name] : cases) {
        const std::string got = SafeFileName(url);
        EXPECT_EQ(got, name) << url;
        // Checked apart from the expected column, so a row added with a separator in its expected
        // name fails too.
        EXPECT_EQ(got.find('/'), std::string::npos);
        EXPECT_EQ(got.find('\\'), std::string::npos);
    }
    EXPECT_LE(SafeFileName("http://h/" + std::string(400, 'a') + ".png").size(), 128u);
    // The input name has 404 characters; it is shortened to 128 at the cost of the stem, so the
    // last four are still the extension.
    EXPECT_EQ(SafeFileName("http://h/" + std::string(400, 'a') + ".png").substr(124), ".png");
}

TEST(BannerConfig, PictureSizesComeFromTheHeadersAlone) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("sr-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.png", "a.jpg"}) {
        ASSERT_TRUE(bannerdev::WritePicture((dir / name).string(), 120, 200, 1)) << name;
        std::ifstream in(dir / name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto size = ReadPictureSize(bytes);
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(size->width, 120);
        EXPECT_EQ(size->height, 200);
        // Cut inside the header: no size, no guess.
        EXPECT_FALSE(ReadPictureSize(std::span(bytes).first(12))) << name;
    }
    std::filesystem::remove_all(dir);
    // A PNG that announces 100000 × 100000 pixels is found out before any decoding.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    // No picture data follows the header here, yet a size comes back. That lets a caller compare
    // it with kMaxPictureSide before spending memory on pixels.
    ASSERT_TRUE(ReadPictureSize(huge));
    EXPECT_GT(ReadPictureSize(huge)->width, kMaxPictureSide);
    // A format other than PNG or JPEG gives no size.
    EXPECT_FALSE(ReadPictureSize(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
}

TEST(BannerConfig, TheRefreshBucketCountsLocalDaysFrom2019) {
    const int64_t day = 86400;
    EXPECT_EQ(RefreshBucket(kUnixAt2019, 0, 0, 24), 0);
    // The last second of a day still belongs to it; the bucket changes exactly on the boundary, as
    // the next line shows.
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + day - 1, 0, 0, 24), 0);
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + day, 0, 0, 24), 1);
    // Both instants read in the same local time: with one offset the boundary does not move.
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + 10 * day + 3600, 9 * 3600, 9 * 3600, 24), 10);
    // Summer time between the two instants shifts the boundary by the hour gained.
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + day - 1800, 3600, 0, 24), 1);
    // With a period of 6 hours, 7 hours hold one full period.
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + 7 * 3600, 0, 0, 6), 1);
    EXPECT_EQ(RefreshBucket(kUnixAt2019 + day, 0, 0, 0), 1);  // no period counts as a day
    // This variant takes no offsets, so only the step between two instants one day apart is
    // checked, not the bucket itself.
    EXPECT_EQ(RefreshBucketLocal(kUnixAt2019 + 400 * day + 10, 24) - RefreshBucketLocal(kUnixAt2019 + 399 * day + 10, 24), 1);
}

TEST(BannerConfig, StorePageAddressCarriesTheEncodedId) {
    EXPECT_EQ(StorePageUrl("https://s.test/details?id={id}", "com.maker.game"), "https://s.test/details?id=com.maker.game");
    // Characters with a meaning in an address are encoded, so an id cannot add parameters or path
    // steps of its own; dots stay as they are.
    EXPECT_EQ(StorePageUrl("https://s.test/details?id={id}", "a b&c=\"d\"/../e"),
              "https://s.test/details?id=a%20b%26c%3D%22d%22%2F..%2Fe");
    // Without the {id} placeholder the id is appended as a parameter, with ? or, when the address
    // already has a query, with &.
    EXPECT_EQ(StorePageUrl("https://s.test/d", "x y"), "https://s.test/d?id=x%20y");
    EXPECT_EQ(StorePageUrl("https://s.test/d?hl=ko", "x"), "https://s.test/d?hl=ko&id=x");
}

TEST(BannerConfig, ApiLevelIsTheThreeCharactersAfterTheFirstDash) {
    // In the first row the three characters are "28 ", and the blank does not disturb the number.
    // API-34 ends after two characters, which is enough. No dash, nothing after it or a non-number
    // gives no level.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 28},
        {"Android OS 4.4.4 / API-19 (KTU84P)", 19},
        {"Android OS 14 / API-34", 34},
        {"Linux 6.1.0 x86_64", std::nullopt},
        {"Android OS / API-x1", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& [os, level] : cases) EXPECT_EQ(ReadApiLevel(os), level) << os;
}
