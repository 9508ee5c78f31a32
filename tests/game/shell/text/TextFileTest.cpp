/*
 * Checks ReadTextFile on UTF-16LE files, once per storage kind, by writing raw bytes through the
 * storage fixture and comparing the decoded text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/text/TextFile.h"
#include "tests/game/shell/text/TextFixture.h"

namespace {

struct TextFileTest : ::testing::TestWithParam<EStorageKind> {
    CMainStorage storage{GetParam()};
};

TEST_P(TextFileTest, ReadsUtf16BehindAnOptionalMarkWithinWhatTheFileHolds) {
    // A byte left over after the last whole 16-bit unit is dropped: odd.txt holds FF FE, four
    // bytes of text and a lone "c", and reads as "ab". A lone FF likewise leaves no text.
    const struct {
        std::string name;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"marked.txt", Utf16File(L"ab\n\u0416"), L"ab\n\u0416"},
        {"unmarked.txt", ToUtf16Le(L"ab"), L"ab"},
        {"odd.txt", Utf16File(L"ab") + "c", L"ab"},
        {"pair.txt", Utf16File(L"\U0001F600"), L"\U0001F600"},
        {"mark-only.txt", "\xFF\xFE", L""},
        {"one-byte.txt", "\xFF", L""},
        {"empty.txt", "", L""},
    };
    for (const auto& c : cases)
        storage.Write("textes\\" + c.name, c.bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = ReadTextFile("textes\\" + c.name);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
    // A missing file gives no value, unlike an empty one, which gives an empty text.
    EXPECT_FALSE(ReadTextFile("textes\\missing.txt").has_value());
}

INSTANTIATE_TEST_SUITE_P(Storages, TextFileTest,
                         ::testing::Values(EStorageKind::MEMORY, EStorageKind::FOLDER),
                         [](const auto& info) { return std::string(KindName(info.param)); });

}  // namespace
