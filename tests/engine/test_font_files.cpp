// Where the font files come from: the data folder's fonts/ (installed game), else the build tree's
// copies (the build puts them there, not into the checkout).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Font.h"
#include "support/StrictLogTest.h"

namespace fs = std::filesystem;
using engine::Application;
using engine::Font;
using engine::FontFace;

namespace {

class FontFilesTest : public testing_support::StrictLogTest {
protected:
    fs::path dir = fs::temp_directory_path() / ("sr-font-files-" + std::to_string(getpid()));
    void SetUp() override {
        StrictLogTest::SetUp();
        fs::remove_all(dir);
        fs::create_directories(dir / "Table");
        Application::SetDataPath(dir.string());
    }
    void TearDown() override {
        Application::SetDataPath("");
        fs::remove_all(dir);
        StrictLogTest::TearDown();
    }
};

TEST_F(FontFilesTest, TheDataFoldersFontsComeFirstThenTheBuildTreesCopies) {
    const std::string built = std::string(SR_TEST_BUILD_DIR) + "/fonts/";
    // A data folder without fonts/ (a modded copy of the tables): every face from the build tree.
    EXPECT_EQ(Font::Path(false), built + "NanumGothic.ttf");
    EXPECT_EQ(Font::Path(FontFace::CjkJapanese, true), built + "NotoSansCJK-Bold.ttc");
    EXPECT_TRUE(fs::is_regular_file(Font::Path(FontFace::Arabic, false)));
    // An installed data folder has its own copy of a face: that one is used.
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts/NotoSans-Regular.ttf") << "x";
    EXPECT_EQ(Font::Path(FontFace::NotoSans, false), (dir / "fonts/NotoSans-Regular.ttf").string());
    EXPECT_EQ(Font::Path(FontFace::NotoSans, true), built + "NotoSans-Bold.ttf");
}

}  // namespace
