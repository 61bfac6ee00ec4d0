// Push message texts read one by one: what a hostile or damaged file gives, and that a long text
// is shortened on a character boundary (a cut inside a character could not be shown or dumped).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/PushMessages.h"

namespace {

struct Case {
    const char* what;
    std::string text;
    bool ok;
    const char* error;  // a fragment of the reason, when refused
};

}  // namespace

TEST(PushMessageText, HostileFilesAreRefusedWithTheReason) {
    const Case cases[] = {
        {"not JSON", "not a message", false, "not a JSON object"},
        {"a JSON array", "[1,2]", false, "not a JSON object"},
        {"no sender", R"({"notification": {"body": "x"}})", false, "no sender"},
        {"an empty sender", R"({"from": ""})", false, "no sender"},
        {"a notification that is text", R"({"from": "a", "notification": "x"})", false, "\"notification\""},
        {"a title that is a number", R"({"from": "a", "notification": {"title": 5}})", false, "\"title\""},
        {"data that is a list", R"({"from": "a", "data": [1]})", false, "\"data\""},
        {"an oversize file", R"({"from": "a", "data": {"k": ")" + std::string(messaging::kMaxMessageBytes, 'x') + "\"}}",
         false, "larger than"},
        {"a bare sender", R"({"from": "a"})", true, ""},
    };
    for (const Case& c : cases) {
        messaging::Message message;
        std::string error;
        EXPECT_EQ(messaging::ParseMessage(c.text, message, error), c.ok) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PushMessageText, LongTextsAreCutOnACharacterBoundary) {
    // 3-byte characters: 500 bytes would end inside the 167th.
    std::string title;
    for (int i = 0; i < 300; ++i) title += "\xEB\x8B\x8C";  // a Hangul syllable
    const std::string sender = std::string(127, 's') + "\xC3\xA9";  // the 129th byte ends "é"
    const nlohmann::json doc = {{"from", sender}, {"notification", {{"title", title}, {"body", "ok"}}}};
    messaging::Message message;
    std::string error;
    ASSERT_TRUE(messaging::ParseMessage(doc.dump(), message, error)) << error;
    EXPECT_EQ(message.Title.size(), 498u);
    EXPECT_EQ(message.From, std::string(127, 's'));
    EXPECT_NO_THROW((void)nlohmann::json({{"title", message.Title}, {"from", message.From}}).dump());
}
