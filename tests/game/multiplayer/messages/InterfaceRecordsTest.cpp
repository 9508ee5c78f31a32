/*
 * Checks how the multiplayer interface records turn into numbered chunks and back. Small builders
 * fill records with known values and assemble the bytes expected from them, so those bytes do not
 * come from the records' own Serialize. The tests cover exact bytes, a save and load, damaged
 * streams, and the values left once a record's owner is gone. Serialize works both ways, depending
 * on the saver it is handed, and RecordText flattens a record into one line for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/multiplayer/messages/InterfaceRecords.h"
#include "tests/game/multiplayer/messages/MessagesTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// One byte per character with no terminator, as the length travels separately in the chunk's
// count.
Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Low byte first: -300 is 0xFED4 and becomes D4 FE.
Bytes Int16(int16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

// The settings chunk: the four numbers, then the speed name.
Bytes SettingsChunk(uint8_t id, int a, int b, int c, int d, const std::string& speed) {
    // The count is an argument separate from the bytes, which lets the damaged cases below claim
    // more than they hold.
    return Chunk(id, Concat({Chunk(1, Int32(a)), Chunk(2, Int32(b)), Chunk(3, Int32(c)), Chunk(4, Int32(d)),
                             CountedForm(5, static_cast<int32_t>(speed.size()), TextBytes(speed))}));
}

// Only the texts vary. The damaged cases spell out the fixed settings 10, 20, 30, 40 in their
// expected text, so changing them here breaks those cases.
CRefPtr<SUIStagingRoomConfigure> Configure(const std::string& map, const std::wstring& game,
                                           const std::string& speed) {
    CRefPtr<SUIStagingRoomConfigure> configure = new SUIStagingRoomConfigure;
    configure->isHost = 1;
    configure->mapName = map;
    configure->gameName = game;
    configure->maxPlayers = 8;
    configure->ownSlot = 3;
    configure->settings = {10, 20, 30, 40, speed};
    return configure;
}

// The one text fills the map name, mod name, mod version and speed name alike, so a kept 'z' shows
// up in four places of the expected text.
CRefPtr<SUIServerInfo> Server(const std::wstring& game, const std::string& text) {
    CRefPtr<SUIServerInfo> server = new SUIServerInfo;
    // Negative and too large for one byte, so both bytes of the identifier matter.
    server->serverID = -300;
    server->gameName = game;
    server->mapName = text;
    server->currentPlayers = 2;
    server->maxPlayers = 4;
    server->passwordRequired = true;
    server->open = true;
    // A binary fraction, exact as a float, so it compares without rounding.
    server->ping = 0.75f;
    server->flag = true;
    server->modName = text;
    server->modVersion = text;
    server->gameType = 2;
    server->settings = {1, 2, 3, 4, text};
    return server;
}

TEST(InterfaceRecordsTest, StagingRoomConfigurationSavesInItsChunks) {
    CRefPtr<SUIStagingRoomConfigure> configure = Configure("Al", L"G\u00e9", "Fast");
    // A wide text counts characters, not bytes: two characters here take four bytes, low byte
    // first.
    const Bytes expected = Concat({
        Chunk(1, Int32(1)),
        CountedForm(2, 2, TextBytes("Al")),
        CountedForm(3, 2, {'G', 0, 0xE9, 0}),
        Chunk(4, Int32(8)),
        Chunk(5, Int32(3)),
        SettingsChunk(6, 10, 20, 30, 40, "Fast"),
    });
    EXPECT_EQ(SavedInChunkOne([&](IStructureSaver* saver) { configure->Serialize(saver); }),
              SavedStream(Chunk(1, expected)));
}

TEST(InterfaceRecordsTest, ServerDescriptionSavesInItsChunks) {
    CRefPtr<SUIServerInfo> server = Server(L"G", "m");
    // The identifier takes two bytes where the other integers take four, and the flags take one
    // byte each. The numbering has gaps, at 10 to 13 and at 15.
    const Bytes expected = Concat({
        Chunk(1, Int16(-300)),
        CountedForm(2, 1, {'G', 0}),
        CountedForm(3, 1, TextBytes("m")),
        Chunk(4, Int32(2)),
        Chunk(5, Int32(4)),
        Chunk(6, {1}),
        Chunk(7, {1}),
        Chunk(8, FloatBytes({0.75f})),
        Chunk(9, Int32(2)),
        SettingsChunk(14, 1, 2, 3, 4, "m"),
        CountedForm(16, 1, TextBytes("m")),
        CountedForm(17, 1, TextBytes("m")),
        Chunk(18, {1}),
    });
    EXPECT_EQ(SavedInChunkOne([&](IStructureSaver* saver) { server->Serialize(saver); }),
              SavedStream(Chunk(1, expected)));
}

TEST(InterfaceRecordsTest, SavedRecordsLoadBackWholeEmptyTextsIncluded) {
    struct SCase {
        CRefPtr<IRefCount> saved;
        // Loaded into, with other values first, so that every field must load.
        CRefPtr<IRefCount> loaded;
    };
    // The empty texts are loaded over 'x', 'y' and 'z' because a text chunk left out of the stream
    // would leave those in place: an empty text must be written too.
    const SCase cases[] = {
        {Configure("Alpha", L"Sturm \u00fc\u4e2d", "VerySlow").Get(), Configure("x", L"y", "z").Get()},
        {Configure("", L"", "").Get(), Configure("x", L"y", "z").Get()},
        {Server(L"Sturm \u00fc", "Mod").Get(), new SUIServerInfo},
        {Server(L"", "").Get(), Server(L"y", "z").Get()},
    };
    for (const SCase& c : cases) {
        const Bytes bytes = Save([&](IStructureSaver* saver) { c.saved->Serialize(saver); });
        c.loaded->Serialize(Open(bytes));
        EXPECT_EQ(RecordText(c.loaded), RecordText(c.saved));
    }
}

TEST(InterfaceRecordsTest, DamagedRecordsLoadToDefinedValues) {
    // Numbers whose chunk is missing read as 0; a missing string or settings
    // chunk leaves what was there; a count never reads past its bytes.
    struct SCase {
        const char* what;
        Bytes saved;
        CRefPtr<IRefCount> loaded;
        std::string expected;
    };
    // Everything except chunk 6, so the settings already in the record must survive.
    const Bytes configureHead = Concat({
        Chunk(1, Int32(1)),
        CountedForm(2, 2, TextBytes("Al")),
        CountedForm(3, 1, {'G', 0}),
        Chunk(4, Int32(8)),
        Chunk(5, Int32(3)),
    });
    // Chunk 14 is left out from the middle, and chunks 16 to 18 must still be found after it.
    const Bytes serverWithoutSettings = Concat({
        Chunk(1, Int16(7)),
        CountedForm(2, 1, {'G', 0}),
        CountedForm(3, 1, TextBytes("m")),
        Chunk(4, Int32(2)),
        Chunk(5, Int32(4)),
        Chunk(6, {1}),
        Chunk(7, {0}),
        Chunk(8, FloatBytes({0.5f})),
        Chunk(9, Int32(1)),
        CountedForm(16, 1, TextBytes("M")),
        CountedForm(17, 1, TextBytes("V")),
        Chunk(18, {0}),
    });
    // Settings chunks that are present but incomplete differ from absent ones: chunk 14 holding
    // just a first number of 9 gives {9,0,0,0,'z'}, while no chunk 14 keeps {1,2,3,4,'z'}. A short
    // number fills up with zero bytes, so the lone D4 reads as 212, not -44. The wide text of
    // three bytes yields 'G' and drops the half character; its count, doubled into bytes, would
    // not fit a 32-bit int. A bool byte of 2 reads as 1.
    const SCase cases[] = {
        {"configuration without settings", configureHead, Configure("x", L"y", "z").Get(),
         "configure 1,'Al','G',8,3,{10,20,30,40,'z'}"},
        {"configuration of settings alone", SettingsChunk(6, 1, 2, 3, 4, "Fast"),
         Configure("x", L"y", "z").Get(), "configure 0,'x','y',0,0,{1,2,3,4,'Fast'}"},
        {"server without settings", serverWithoutSettings, Server(L"y", "z").Get(),
         "server 7,'G','m',2,4,1,0,0.5,0,'M','V',1,{1,2,3,4,'z'}"},
        {"counts past the bytes",
         Concat({CountedForm(2, 9, TextBytes("Al")), CountedForm(3, 5, {'G', 0, 'h', 0}),
                 Chunk(6, CountedForm(5, 0x7FFFFFFF, TextBytes("Fast")))}),
         Configure("x", L"y", "z").Get(), "configure 0,'Al','Gh',0,0,{0,0,0,0,'Fast'}"},
        {"wide count past the bytes", CountedForm(2, 0x7FFFFFFF, {'G', 0, 'h'}), Server(L"y", "z").Get(),
         "server 0,'G','z',0,0,0,0,0,0,'z','z',0,{1,2,3,4,'z'}"},
        {"short identifier and numbers", Concat({Chunk(1, {0xD4}), Chunk(4, {5}), Chunk(14, Chunk(1, {9}))}),
         Server(L"y", "z").Get(), "server 212,'y','z',5,0,0,0,0,0,'z','z',0,{9,0,0,0,'z'}"},
        {"bool bytes of 2", Concat({Chunk(6, {2}), Chunk(7, {2}), Chunk(18, {2})}), Server(L"y", "z").Get(),
         "server 0,'y','z',0,0,1,1,0,1,'z','z',0,{1,2,3,4,'z'}"},
        {"nothing", {}, Server(L"y", "z").Get(), "server 0,'y','z',0,0,0,0,0,0,'z','z',0,{1,2,3,4,'z'}"},
    };
    for (const SCase& c : cases) {
        // Loading changes the record in place, so each case needs a record of its own.
        c.loaded->Serialize(Open(SavedStream(c.saved)));
        EXPECT_EQ(RecordText(c.loaded), c.expected) << c.what;
    }
}

TEST(InterfaceRecordsTest, LosingTheOwnerRestoresTheDefaults) {
    struct SCase {
        CRefPtr<IRefCount> record;
        std::string defaults;
    };
    CRefPtr<SNotificationSimpleParam> simple = new SNotificationSimpleParam;
    simple->value = 4;
    CRefPtr<SUIPlayerInfo> player = new SUIPlayerInfo;
    player->player = 2;
    player->sideName = "Axis";
    player->ping = 0.5f;
    player->progress = 3;
    player->name = L"Eve";
    CRefPtr<SServerNewSettings> settings = new SServerNewSettings;
    settings->settings = {1, 2, 3, 4, "Fast"};
    // The defaults are not all zero: some numbers go back to -1 or 100, which clearing the memory
    // would not give.
    const SCase cases[] = {
        {simple.Get(), "simple -1"},
        {player.Get(), "player -1,'',0,-1,100,''"},
        {settings.Get(), "settings {0,0,0,0,''}"},
        {Configure("m", L"g", "s").Get(), "configure 0,'','',0,0,{0,0,0,0,''}"},
        {Server(L"g", "m").Get(), "server 0,'','',0,0,0,0,0,0,'','',0,{0,0,0,0,''}"},
    };
    // The owner pointer lives just for the inner block. The case's own reference keeps the object
    // in memory afterwards, so it can still be read although it is no longer valid.
    for (const SCase& c : cases) {
        { COwnerPtr<IRefCount> owner = c.record.Get(); }
        EXPECT_EQ(c.record->IsValid(), 0);
        EXPECT_EQ(RecordText(c.record), c.defaults);
    }
}

}  // namespace
