// The network's own datagrams and control messages: every field of an answer
// and of each control kind comes back as it went, the bytes are those the
// other machines expect, and nothing malformed gets through or changes the
// caller's record.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "outside/network/wire/ControlMessage.h"
#include "outside/network/wire/ServerAnswer.h"
#include "tests/support/MemoryStreams.h"

namespace {

// The bytes of an answer, field by field, so that a malformed one differs
// from the well-formed form in one field only.
struct SAnswerParts {
    // Ten bytes, so an answer of nine is too short to be recognised.
    Bytes magic = {0xFF, 0xFF, 'O', 'S', 'T', 'V', 'A', 'N', 'S', '1'};
    // L"\u00E9\U0001F600": a two-byte unit and a surrogate pair.
    Bytes gameName = {0x03, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    // Numbers go low byte first: 0xB9, 0x22 is 0x22B9, or 8889, which has to equal NET_GAME_PORT
    // for PartsInfo to match.
    Bytes port = {0xB9, 0x22, 0x00, 0x00};
    // A text starts with a 16-bit count of its units, so an empty one is two zero bytes.
    Bytes mapName = {0x00, 0x00};
    // Narrow texts take one byte a character, where the game and map names take two bytes a unit.
    Bytes gameType = {0x03, 0x00, 'c', 't', 'f'};
    // The current players, 2, then the most allowed, 8, in 32 bits each.
    Bytes players = {0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00};
    // -1 as a signed 32-bit number.
    Bytes state = {0xFF, 0xFF, 0xFF, 0xFF};
    Bytes password = {0x01};
    Bytes modName = {0x00, 0x00};
    Bytes modVersion = {0x03, 0x00, '1', '.', '0'};
    // The settings have a 32-bit length, here 2. Their last byte is zero, so content that was cut
    // at a zero would be noticed.
    Bytes settings = {0x02, 0x00, 0x00, 0x00, 0xAB, 0x00};

    // The order of this list is the order on the wire. Parts are joined as they are, without
    // fixing any count, so a test can make a count disagree with what follows it.
    Bytes Join() const {
        Bytes whole;
        for (const Bytes* part : {&magic, &gameName, &port, &mapName, &gameType, &players, &state, &password,
                                  &modName, &modVersion, &settings})
            whole.insert(whole.end(), part->begin(), part->end());
        return whole;
    }
};

// The description SAnswerParts holds.
SNetServerInfo PartsInfo() {
    // The map name and mod name are left at their defaults, which must match the zero counts in
    // SAnswerParts.
    SNetServerInfo info;
    info.gameName = L"\u00E9\U0001F600";
    info.port = NET_GAME_PORT;
    info.gameType = "ctf";
    info.currentPlayers = 2;
    info.maxPlayers = 8;
    info.state = -1;
    info.passwordRequired = 1;
    info.modVersion = "1.0";
    info.settings = MemoryStream(Bytes{0xAB, 0x00});
    return info;
}

// The answer's fixed fields and the counts of its empty texts and settings.
constexpr size_t EMPTY_ANSWER_SIZE = 41;

// The stream's whole content; "(none)" for no stream, so that a missing
// stream never equals an empty one.
std::string SettingsText(const CRefPtr<IDataStream>& settings) {
    return settings ? StreamText(settings) : "(none)";
}

// The settings are compared by content, since a decoded answer has a stream of its own.
void ExpectSameInfo(const SNetServerInfo& actual, const SNetServerInfo& expected) {
    EXPECT_EQ(actual.gameName, expected.gameName);
    EXPECT_EQ(actual.port, expected.port);
    EXPECT_EQ(actual.mapName, expected.mapName);
    EXPECT_EQ(actual.gameType, expected.gameType);
    EXPECT_EQ(actual.currentPlayers, expected.currentPlayers);
    EXPECT_EQ(actual.maxPlayers, expected.maxPlayers);
    EXPECT_EQ(actual.state, expected.state);
    EXPECT_EQ(actual.passwordRequired, expected.passwordRequired);
    EXPECT_EQ(actual.modName, expected.modName);
    EXPECT_EQ(actual.modVersion, expected.modVersion);
    EXPECT_EQ(SettingsText(actual.settings), SettingsText(expected.settings));
}

// Turns a refusal into nullopt, so a test cannot go on with a record that was never filled.
std::optional<SNetServerInfo> Decoded(const Bytes& bytes) {
    SNetServerInfo info;
    if (!DecodeAnswer(bytes.data(), bytes.size(), &info))
        return std::nullopt;
    return info;
}

TEST(WireFormsTest, OnlyTheWholeProbeIsAProbe) {
    const Bytes probe = EncodeProbe();
    ASSERT_GE(probe.size(), 2u);
    // ENet's own datagrams never start so, which lets the intercept tell them apart.
    EXPECT_EQ(probe[0], 0xFF);
    EXPECT_EQ(probe[1], 0xFF);
    EXPECT_TRUE(IsProbe(probe.data(), probe.size()));
    EXPECT_FALSE(IsAnswer(probe.data(), probe.size()));

    // No answer is larger than the probe it answers.
    EXPECT_EQ(probe.size(), NET_DATAGRAM_LIMIT);

    // The last byte is changed and the length is varied by one either way, to show that the whole
    // datagram is compared and not just its start.
    Bytes longer = probe;
    longer.push_back(0);
    Bytes changed = probe;
    changed.back() ^= 1;
    const Bytes magicAlone(probe.begin(), probe.begin() + 10);
    const Bytes answer = SAnswerParts().Join();
    for (const Bytes& bytes :
         {Bytes(), Bytes(probe.begin(), probe.end() - 1), longer, changed, magicAlone, answer})
        EXPECT_FALSE(IsProbe(bytes.data(), bytes.size())) << bytes.size() << " bytes";
    // A null pointer must be refused even when the size given is right.
    EXPECT_FALSE(IsProbe(nullptr, probe.size()));
    EXPECT_TRUE(IsAnswer(answer.data(), answer.size()));
    EXPECT_FALSE(IsAnswer(answer.data(), 9));
}

TEST(WireFormsTest, AnAnswerHasTheFieldsInTheirOrder) {
    // Compared with bytes written out by hand: a round trip alone would not notice an encoder and
    // decoder that share the same wrong layout.
    const std::optional<Bytes> encoded = EncodeAnswer(PartsInfo());
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, SAnswerParts().Join());
}

TEST(WireFormsTest, EveryFieldOfAnAnswerComesBack) {
    // Spreads one number over four fields with different results, so that swapped fields show:
    // 8889 gives port 8889, 8890 current players and 8888 at most.
    auto info = [](std::wstring gameName, std::wstring mapName, const char* gameType, int number,
                   uint8_t password, const char* modName, const char* modVersion,
                   CRefPtr<IDataStream> settings) {
        SNetServerInfo made;
        made.gameName = std::move(gameName);
        made.port = number;
        made.mapName = std::move(mapName);
        made.gameType = gameType;
        made.currentPlayers = number + 1;
        made.maxPlayers = number - 1;
        made.state = number ^ 0x5A5A;
        made.passwordRequired = password;
        made.modName = modName;
        made.modVersion = modVersion;
        made.settings = std::move(settings);
        return made;
    };
    struct SCase {
        const char* name;
        SNetServerInfo info;
    };
    // The extreme numbers stop one short of the limits, because the helper adds and subtracts 1:
    // INT_MIN + 1 makes the most players INT_MIN, and INT_MAX - 1 makes the current players
    // INT_MAX.
    const SCase cases[] = {
        {"non-ASCII names and settings with zeros",
         info(L"Schlacht um K\u00F6ln \u6226\u3044 \U0001F600", L"\u041A\u0430\u0440\u0442\u0430", "dm", 8889,
              1, "Mod\xC3\xA4", "2.1b", MemoryStream(Bytes{0, 1, 0xFF, 0, 0x7F}))},
        {"everything empty, no settings", info(L"", L"", "", 0, 0, "", "", nullptr)},
        {"the ends of the numbers",
         info(L"\uFFFD", L"a", "x", INT_MIN + 1, 0xFF, "m", "v", MemoryStream("s"))},
        {"large numbers", info(L"\U00010000\U0010FFFF", L"\u0001", "\x01", INT_MAX - 1, 2, "", "",
                               MemoryStream(std::string(1000, '\x5C')))},
        {"a zero character inside the texts", info(std::wstring(L"a\0b", 3), std::wstring(L"\0", 1), "", 1, 1,
                                                   std::string("\0x", 2).c_str(), "", nullptr)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> encoded = EncodeAnswer(c.info);
        ASSERT_TRUE(encoded);
        EXPECT_TRUE(IsAnswer(encoded->data(), encoded->size()));
        EXPECT_FALSE(IsProbe(encoded->data(), encoded->size()));
        const std::optional<SNetServerInfo> decoded = Decoded(*encoded);
        ASSERT_TRUE(decoded);
        ExpectSameInfo(*decoded, c.info);
        if (c.info.settings) {
            // A stream of its own, ready to be read from its start.
            EXPECT_NE(decoded->settings.Get(), c.info.settings.Get());
            EXPECT_EQ(decoded->settings->GetPos(), 0);
        }
    }
}

TEST(WireFormsTest, TheSettingsAreSentWholeAndLeftWhereTheyWere) {
    SNetServerInfo info = PartsInfo();
    info.settings = MemoryStream("0123456789");
    // Moved off the start, so that an encoder which reads from the current position would send
    // only "456789", and one that does not restore the position would be caught below.
    info.settings->Seek(4, SEEK_ORIGIN_BASE);
    const std::optional<Bytes> encoded = EncodeAnswer(info);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(info.settings->GetPos(), 4);
    const std::optional<SNetServerInfo> first = Decoded(*encoded);
    const std::optional<SNetServerInfo> second = Decoded(*encoded);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(SettingsText(first->settings), "0123456789");
    // Two decodes never share a stream: one holder's writes stay its own.
    first->settings->Write("xx", 2);
    EXPECT_EQ(SettingsText(second->settings), "0123456789");

    // An empty stream has nothing to carry: it arrives as none.
    info.settings = MemoryStream("");
    const std::optional<Bytes> empty = EncodeAnswer(info);
    ASSERT_TRUE(empty);
    const std::optional<SNetServerInfo> decoded = Decoded(*empty);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->settings.Get(), nullptr);
}

TEST(WireFormsTest, MalformedAnswersAreDroppedWhole) {
    using Change = std::function<void(SAnswerParts&)>;
    struct SCase {
        const char* name;
        Change change;
    };
    // Each entry spoils the well-formed answer in one way. The overlong counts differ in size:
    // 0xFFFF units for the game name, 0x1003 bytes for the game type, but just 13 bytes for the
    // mod version, where 9 are left.
    const SCase cases[] = {
        {"another magic", [](SAnswerParts& p) { p.magic.back() = '2'; }},
        {"the probe's magic", [](SAnswerParts& p) { p.magic = EncodeProbe(); }},
        {"a game name past the end", [](SAnswerParts& p) { p.gameName[0] = 0xFF, p.gameName[1] = 0xFF; }},
        {"a map name past the end",
         [](SAnswerParts& p) {
             // 0x4000 units, far more than the bytes that follow.
             p.mapName = {0x00, 0x40};
         }},
        {"a game type past the end", [](SAnswerParts& p) { p.gameType[1] = 0x10; }},
        {"a mod name past the end",
         [](SAnswerParts& p) {
             // 64 bytes announced, with 11 left after the count.
             p.modName = {0x40, 0x00};
         }},
        {"a mod version past the end", [](SAnswerParts& p) { p.modVersion[0] = 0x0D; }},
        {"settings one byte past the end", [](SAnswerParts& p) { p.settings[0] = 0x03; }},
        {"settings of the largest length",
         [](SAnswerParts& p) {
             // The largest 32-bit length with one byte behind it: added to an offset in 32 bits it
             // would wrap to a small number and seem to fit.
             p.settings = {0xFF, 0xFF, 0xFF, 0xFF, 1};
         }},
        {"settings a byte short of the length", [](SAnswerParts& p) { p.settings[0] = 0x01; }},
        {"a trailing byte", [](SAnswerParts& p) { p.settings.push_back(0); }},
        {"a game name ending inside a UTF-16 unit",
         [](SAnswerParts& p) {
             // Announces one unit but brings half of it. The parts after it are emptied, so that
             // no later byte can complete the unit.
             p.gameName = {0x01, 0x00, 0xE9};
             p.port = p.mapName = p.gameType = p.players = p.state = p.password = {};
             p.modName = p.modVersion = p.settings = {};
         }},
        {"more than a datagram holds",
         [](SAnswerParts& p) {
             // The length, 0x600 or 1536, agrees with the bytes that follow, so nothing but the
             // size of the whole is wrong.
             p.settings = {0x00, 0x06, 0x00, 0x00};
             p.settings.resize(4 + 0x600, 0x11);
         }},
    };
    std::vector<SCase> all(std::begin(cases), std::end(cases));
    // The well-formed answer cut at every point but its end.
    const size_t wholeSize = SAnswerParts().Join().size();
    // Stops before the whole size, as the uncut answer is valid. The parts come to 55 bytes, which
    // gives cuts of 0 to 54.
    for (size_t size = 0; size < wholeSize; ++size)
        all.push_back({"cut short", [size](SAnswerParts& p) {
                           // The joined answer is put into the first part and cut there; the
                           // others are then emptied, so Join returns just the prefix. Joining has
                           // to come before the emptying.
                           p.magic = p.Join();
                           p.magic.resize(size);
                           p.gameName = p.port = p.mapName = p.gameType = p.players = p.state = {};
                           p.password = p.modName = p.modVersion = p.settings = {};
                       }});

    // The same stream goes into every record, so that the pointer comparison below shows whether a
    // refused answer replaced it.
    const CRefPtr<IDataStream> keptSettings = MemoryStream("kept");
    for (const SCase& c : all) {
        SAnswerParts parts;
        c.change(parts);
        const Bytes bytes = parts.Join();
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bytes.size()) + " bytes");
        // Filled beforehand to catch a decoder that writes fields as it reads them. A trailing
        // byte, for one, is found only after every field has been read.
        SNetServerInfo info;
        info.gameName = L"kept";
        info.port = 77;
        info.modVersion = "kept";
        info.settings = keptSettings;
        EXPECT_FALSE(DecodeAnswer(bytes.data(), bytes.size(), &info));
        EXPECT_EQ(info.gameName, L"kept");
        EXPECT_EQ(info.port, 77);
        // Never set above, so it must still be empty.
        EXPECT_EQ(info.mapName, L"");
        EXPECT_EQ(info.modVersion, "kept");
        EXPECT_EQ(info.settings.Get(), keptSettings.Get());
    }
    SNetServerInfo info;
    EXPECT_FALSE(DecodeAnswer(nullptr, wholeSize, &info));
}

TEST(WireFormsTest, TheEncoderRefusesWhatADatagramCannotHold) {
    // All else is empty, so the answer takes EMPTY_ANSWER_SIZE plus `size` bytes.
    auto withSettings = [](size_t size) {
        SNetServerInfo info;
        info.settings = MemoryStream(std::string(size, 's'));
        return info;
    };
    // A byte of mod version makes the room left for the name's units even.
    auto withGameName = [](std::wstring name) {
        SNetServerInfo info;
        info.gameName = std::move(name);
        info.modVersion = "v";
        return info;
    };
    struct SCase {
        const char* name;
        SNetServerInfo info;
        bool sent;
    };
    // EMPTY_ANSWER_SIZE is 10 bytes of magic, 10 for the counts of five texts, 4 for the port, 8
    // for the players, 4 for the state, 1 for the password and 4 for the settings' length: 41.
    const size_t room = NET_DATAGRAM_LIMIT - EMPTY_ANSWER_SIZE;
    // One byte of the room goes to the mod version, the rest to units of two bytes. If the limit
    // were 1200, the room would be 1159 and the units 579, and 41 + 1 + 1158 fills it exactly.
    const size_t units = (room - 1) / 2;
    // Half as many characters as units, since each becomes a pair; this counts on a wchar_t wide
    // enough to hold the character whole.
    const std::wstring pairs(units / 2, L'\U0001F600');
    // One plain character when the units are odd in number: 579 is 289 pairs and one more.
    const std::wstring rest(units % 2, L'w');
    const SCase cases[] = {
        {"settings that just fit", withSettings(room), true},
        {"settings a byte too many", withSettings(room + 1), false},
        {"a game name that just fits", withGameName(std::wstring(units, L'w')), true},
        {"a game name a character too long", withGameName(std::wstring(units + 1, L'w')), false},
        // Beyond U+FFFF a character takes two units.
        {"surrogate pairs that just fit", withGameName(pairs + rest), true},
        {"surrogate pairs a unit too long", withGameName(pairs + rest + L"w"), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> encoded = EncodeAnswer(c.info);
        ASSERT_EQ(encoded.has_value(), c.sent);
        if (encoded) {
            // Every accepted case is built to fill the datagram to its last byte, so a wrong
            // EMPTY_ANSWER_SIZE would show here too.
            EXPECT_EQ(encoded->size(), NET_DATAGRAM_LIMIT);
            const std::optional<SNetServerInfo> decoded = Decoded(*encoded);
            ASSERT_TRUE(decoded);
            ExpectSameInfo(*decoded, c.info);
        }
    }
}

TEST(WireFormsTest, EachControlKindCarriesItsOwnFields) {
    struct SCase {
        // May have fields set that its kind does not carry; these must not reach the bytes.
        SControlMessage message;
        Bytes bytes;
        // The fields of the kind; the others arrive as 0.
        SControlMessage decoded;
    };
    // Eight different bytes, so that any change in their order shows.
    const uint64_t token = 0x0123456789ABCDEFull;
    uint32_t address = 0;
    // 10.1.2.3 as ENetAddress.host holds it: the bytes in network order.
    const uint8_t octets[4] = {10, 1, 2, 3};
    // Copied as bytes, so that the order in memory is the same whatever the machine's byte order.
    std::memcpy(&address, octets, sizeof(address));
    const Bytes tokenBytes = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes whole;
        for (const Bytes& part : parts)
            whole.insert(whole.end(), part.begin(), part.end());
        return whole;
    };
    // An introduction is 15 bytes: the kind, 4 of address, 2 of port and 8 of token. The address
    // keeps its order in memory while the port goes low byte first: 50123 is 0xC3CB, sent as 0xCB,
    // 0xC3. A welcome is its kind alone, and the other kinds are 9 bytes.
    const SCase cases[] = {
        {{CONTROL_INTRODUCE, address, 50123, token},
         join({{1, 10, 1, 2, 3, 0xCB, 0xC3}, tokenBytes}),
         {CONTROL_INTRODUCE, address, 50123, token}},
        {{CONTROL_INTRODUCE, UINT32_MAX, UINT16_MAX, UINT64_MAX},
         join({{1}, Bytes(14, 0xFF)}),
         {CONTROL_INTRODUCE, UINT32_MAX, UINT16_MAX, UINT64_MAX}},
        {{CONTROL_EXPECT, address, 50123, token}, join({{2}, tokenBytes}), {CONTROL_EXPECT, 0, 0, token}},
        {{CONTROL_HELLO, 0, 0, token}, join({{3}, tokenBytes}), {CONTROL_HELLO, 0, 0, token}},
        {{CONTROL_HELLO, 0, 0, 0}, join({{3}, Bytes(8, 0)}), {CONTROL_HELLO, 0, 0, 0}},
        {{CONTROL_WELCOME, address, 50123, token}, {4}, {CONTROL_WELCOME, 0, 0, 0}},
        {{CONTROL_GONE, address, 50123, token}, join({{5}, tokenBytes}), {CONTROL_GONE, 0, 0, token}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.message.kind));
        const Bytes encoded = EncodeControl(c.message);
        EXPECT_EQ(encoded, c.bytes);
        // Filled with 7s, so that a field the kind does not carry has to be set to 0 and not just
        // left alone.
        SControlMessage decoded{CONTROL_WELCOME, 7, 7, 7};
        ASSERT_TRUE(DecodeControl(encoded.data(), encoded.size(), &decoded));
        EXPECT_EQ(decoded.kind, c.decoded.kind);
        EXPECT_EQ(decoded.address, c.decoded.address);
        EXPECT_EQ(decoded.port, c.decoded.port);
        EXPECT_EQ(decoded.token, c.decoded.token);
    }
    // A kind outside the known five encodes to nothing.
    EXPECT_TRUE(EncodeControl({static_cast<EControlKind>(6), address, 1, token}).empty());
}

TEST(WireFormsTest, MalformedControlMessagesAreRefused) {
    const Bytes introduce = EncodeControl({CONTROL_INTRODUCE, 0x0100007F, 9, 9});
    const Bytes hello = EncodeControl({CONTROL_HELLO, 0, 0, 9});
    const Bytes welcome = EncodeControl({CONTROL_WELCOME, 0, 0, 0});
    // Cuts the message or pads it with zeros, leaving the kind byte as it was.
    auto resized = [](Bytes bytes, size_t size) {
        bytes.resize(size, 0);
        return bytes;
    };
    struct SCase {
        const char* name;
        Bytes bytes;
    };
    // Each kind has one exact size. The unknown kinds are given sizes that are right for a known
    // one, 9 or 15 bytes, so that only the kind can get them refused.
    const SCase cases[] = {
        {"nothing", {}},
        {"kind 0", resized({0}, 9)},
        {"kind 6", resized({6}, 9)},
        {"kind 255", resized({0xFF}, 15)},
        {"an introduction a byte short", resized(introduce, introduce.size() - 1)},
        {"an introduction a byte long", resized(introduce, introduce.size() + 1)},
        {"an introduction of a hello's size", resized(introduce, hello.size())},
        {"an expectation a byte short", resized({CONTROL_EXPECT}, hello.size() - 1)},
        {"an expectation a byte long", resized({CONTROL_EXPECT}, hello.size() + 1)},
        {"a hello a byte short", resized(hello, hello.size() - 1)},
        {"a hello of an introduction's size", resized(hello, introduce.size())},
        {"a hello without its token", {CONTROL_HELLO}},
        {"a welcome a byte long", resized(welcome, 2)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a different value in each field, so that anything written before the refusal
        // shows.
        SControlMessage message{CONTROL_EXPECT, 1, 2, 3};
        EXPECT_FALSE(DecodeControl(c.bytes.data(), c.bytes.size(), &message));
        EXPECT_EQ(message.kind, CONTROL_EXPECT);
        EXPECT_EQ(message.address, 1u);
        EXPECT_EQ(message.port, 2);
        EXPECT_EQ(message.token, 3u);
    }
    // The size claims a byte, but there is none to read the kind from.
    SControlMessage message{};
    EXPECT_FALSE(DecodeControl(nullptr, 1, &message));
}

}  // namespace
