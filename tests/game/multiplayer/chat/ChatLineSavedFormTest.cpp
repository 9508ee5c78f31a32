/*
 * Pins the saved form of a chat line in two ways: one test compares the exact bytes that Serialize
 * writes, the other saves a line, loads the bytes into a second line and compares the two as text.
 * The same Serialize both writes and reads, so a changed chunk number could pass the round trip
 * unnoticed; the byte comparison is there to catch it.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/screens/IInterfaceNotifications.h"
#include "tests/game/multiplayer/messages/MessagesTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

CRefPtr<SChatMessage> Line(bool isPrivate, const std::wstring& name, const std::wstring& text) {
    CRefPtr<SChatMessage> line = new SChatMessage;
    line->privateFlag = isPrivate;
    line->name = name;
    line->text = text;
    return line;
}

std::string LineText(const SChatMessage& line) {
    return Text("%d,", line.privateFlag ? 1 : 0) + Quoted(line.name) + "," + Quoted(line.text);
}

TEST(ChatLineSavedFormTest, ALineSavesItsFlagTextAndNameInTheirChunks) {
    struct SCase {
        CRefPtr<SChatMessage> line;
        Bytes expected;
    };
    // Line takes the name before the text, but the text is saved first, in chunk 4, and the name
    // after it in chunk 5. Both are a character count and two bytes per character, low byte first:
    // "Al" gives count 2 and the bytes A, 0, l, 0. An empty string still writes its chunk, with
    // count 0.
    const SCase cases[] = {
        {Line(true, L"Al", L"\u00e9"),
         Concat({Chunk(1, {1}), CountedForm(4, 1, {0xE9, 0}), CountedForm(5, 2, {'A', 0, 'l', 0})})},
        {Line(false, L"", L""), Concat({Chunk(1, {0}), CountedForm(4, 0, {}), CountedForm(5, 0, {})})},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(SavedInChunkOne([&](IStructureSaver* saver) { c.line->Serialize(saver); }),
                  SavedStream(Chunk(1, c.expected)));
    }
}

TEST(ChatLineSavedFormTest, ALineLoadsBackWholeEmptyTextsIncluded) {
    struct SCase {
        CRefPtr<SChatMessage> saved;
        // Loaded into, with other values first, so that every field must load.
        CRefPtr<SChatMessage> loaded;
    };
    const SCase cases[] = {
        {Line(true, L"Anna", L"hi \u00fc\u4e2d"), Line(false, L"x", L"y")},
        {Line(false, L"Bo", L"gg"), Line(true, L"x", L"y")},
        {Line(true, L"", L""), Line(false, L"x", L"y")},
        {Line(false, L"", L"text"), Line(true, L"x", L"")},
    };
    for (const SCase& c : cases) {
        const Bytes bytes = Save([&](IStructureSaver* saver) { c.saved->Serialize(saver); });
        c.loaded->Serialize(Open(bytes));
        EXPECT_EQ(LineText(*c.loaded), LineText(*c.saved));
    }
}

}  // namespace
