/*
 * Tests how CStreamAccessor puts numbers, single bytes and strings into a data stream and takes
 * them out again. A string is stored as a 32-bit count and its contents, where a wide string
 * counts 16-bit units and not bytes. A failed read stays with the accessor: later reads fail as
 * well and leave their targets alone, and IsComplete reports it at the end. Callers can therefore
 * chain several reads and check once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/protocol/StreamAccessor.h"
#include "tests/support/MemoryStreams.h"

namespace {

// Begins with an empty stream, so the result is what the function wrote and nothing else.
Bytes Written(const std::function<void(CStreamAccessor&)>& write) {
    CRefPtr<IDataStream> stream = MemoryStream(Bytes{});
    CStreamAccessor accessor(stream);
    write(accessor);
    return StreamBytes(stream);
}

TEST(StreamAccessorTest, WritesTheByteForms) {
    struct SCase {
        const char* what;
        std::function<void(CStreamAccessor&)> write;
        Bytes bytes;
    };
    // Numbers go out low byte first, floats included: -1.0f is 0xBF800000 and ends in 0xBF. The
    // wide name counts 2 although its contents take 4 bytes. An empty string is still four bytes,
    // its count of 0.
    const SCase cases[] = {
        {"wide name", [](CStreamAccessor& a) { a.WriteWString(L"Ab"); }, {2, 0, 0, 0, 0x41, 0, 0x62, 0}},
        {"empty string", [](CStreamAccessor& a) { a.WriteString(""); }, {0, 0, 0, 0}},
        {"empty wide string", [](CStreamAccessor& a) { a.WriteWString(L""); }, {0, 0, 0, 0}},
        {"string", [](CStreamAccessor& a) { a.WriteString("xyz"); }, {3, 0, 0, 0, 'x', 'y', 'z'}},
        // Beyond U+FFFF a character is a surrogate pair, counted as two units.
        {"surrogate pair",
         [](CStreamAccessor& a) { a.WriteWString(L"\U0001F600"); },
         {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
        {"int", [](CStreamAccessor& a) { a << int32_t{-2}; }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"unsigned", [](CStreamAccessor& a) { a << uint32_t{0x89ABCDEF}; }, {0xEF, 0xCD, 0xAB, 0x89}},
        {"float", [](CStreamAccessor& a) { a << -1.0f; }, {0x00, 0x00, 0x80, 0xBF}},
        {"chained",
         [](CStreamAccessor& a) { a.WriteByte(7).WriteString("a") << int32_t{1}; },
         {7, 1, 0, 0, 0, 'a', 1, 0, 0, 0}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.what;
}

TEST(StreamAccessorTest, ReadsBackWhatItWrote) {
    // The stream holds no types or field marks, so the reads below must follow this order and
    // these widths exactly; one field read differently would shift all that come after it.
    const Bytes bytes = Written([](CStreamAccessor& a) {
        a << int32_t{-5} << uint32_t{0xFFFFFFF0} << 2.5f;
        a.WriteByte(200)
            .WriteByte(1)
            .WriteString("name")
            .WriteWString(L"K\u00F6ln \U0001F600")
            .WriteString("");
    });
    CRefPtr<IDataStream> stream = MemoryStream(bytes);
    CStreamAccessor accessor(stream);
    int32_t number = 0;
    uint32_t checksum = 0;
    float ping = 0.0f;
    uint8_t byte = 0;
    bool flag = false;
    std::string text = "old";
    std::wstring wide;
    // Holds text beforehand, to show that reading an empty string clears its target instead of
    // skipping it.
    std::string empty = "old";
    accessor >> number >> checksum >> ping;
    // The flag was written as the byte 1, so a bool takes one byte in the stream.
    accessor.ReadByte(byte).ReadBool(flag);
    EXPECT_TRUE(accessor.ReadString(text));
    EXPECT_TRUE(accessor.ReadWString(wide));
    EXPECT_TRUE(accessor.ReadString(empty));
    EXPECT_TRUE(accessor.IsComplete());
    EXPECT_EQ(accessor.BytesLeft(), 0);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(checksum, 0xFFFFFFF0u);
    EXPECT_EQ(ping, 2.5f);
    EXPECT_EQ(byte, 200);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(wide, L"K\u00F6ln \U0001F600");
    EXPECT_EQ(empty, "");
}

// After a refused count or a missing field every later read fails too, and
// no target changes, so a packet is never taken half.
TEST(StreamAccessorTest, RefusesCountsBeyondThePacketAndEverythingAfter) {
    struct SCase {
        const char* what;
        Bytes bytes;
        bool wide;
    };
    // Each field is followed by 8 more bytes, enough for the next read had
    // the refused one gone on.
    const SCase cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}, false},
        {"one byte more than left", {11, 0, 0, 0, 'a', 'b'}, false},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'}, false},
        {"wide count of the bytes left, not the units", {12, 0, 0, 0, 'a', 0, 'b', 0}, true},
        {"odd byte short", {6, 0, 0, 0, 'a', 0, 'b'}, true},
        // Would overflow when doubled before the check.
        {"wide count past half the range", {0x01, 0x00, 0x00, 0x80, 'a', 0}, true},
        {"negative wide count", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 0}, true},
    };
    for (const SCase& c : cases) {
        Bytes bytes = c.bytes;
        // Counted with these 8 bytes, a string of 11 faces 10 bytes, a wide count of 12 needs 24
        // bytes where 12 are left, and a wide count of 6 needs 12 where 11 are left. The count
        // 0x80000001 doubled in 32 bits would become 2 and seem to fit.
        bytes.insert(bytes.end(), {5, 0, 0, 0, 5, 0, 0, 0});
        CRefPtr<IDataStream> stream = MemoryStream(bytes);
        CStreamAccessor accessor(stream);
        std::string text = "keep";
        std::wstring wide = L"keep";
        EXPECT_FALSE(c.wide ? accessor.ReadWString(wide) : accessor.ReadString(text)) << c.what;
        EXPECT_FALSE(accessor.IsComplete()) << c.what;
        EXPECT_EQ(text, "keep") << c.what;
        EXPECT_EQ(wide, L"keep") << c.what;
        int32_t after = 17;
        uint8_t byte = 17;
        bool flag = true;
        std::vector<uint8_t> rest{9};
        // The stream still has enough bytes for this number, so it stays 17 because of the earlier
        // refusal and not because the data ran out.
        accessor >> after;
        accessor.ReadByte(byte).ReadBool(flag);
        EXPECT_FALSE(accessor.ReadString(text)) << c.what;
        EXPECT_FALSE(accessor.ReadRest(rest)) << c.what;
        EXPECT_EQ(after, 17) << c.what;
        EXPECT_EQ(byte, 17) << c.what;
        EXPECT_TRUE(flag) << c.what;
        EXPECT_EQ(rest, std::vector<uint8_t>{9}) << c.what;
    }
}

TEST(StreamAccessorTest, ReadsTheRestOfThePacket) {
    CRefPtr<IDataStream> stream = MemoryStream(Bytes{1, 2, 3, 4, 5});
    CStreamAccessor accessor(stream);
    uint8_t code = 0;
    std::vector<uint8_t> rest;
    accessor.ReadByte(code);
    EXPECT_TRUE(accessor.ReadRest(rest));
    EXPECT_EQ(rest, (std::vector<uint8_t>{2, 3, 4, 5}));
    // At the end of the packet the rest is empty, which is a success and not a failed read. The
    // target must lose the four bytes of the first call.
    EXPECT_TRUE(accessor.ReadRest(rest));
    EXPECT_TRUE(rest.empty());
    EXPECT_TRUE(accessor.IsComplete());
}

}  // namespace
