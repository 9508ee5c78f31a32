// The sample data folder that the program runs on: its archive must hold
// exactly the loose sources it is packed from, and what the start-up reads of
// it (constants, object descriptions and records, text tables and dialogs,
// the campaign the stand-in screens play, and the interface's window
// texture) must read as meant.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/WideText.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/shell/text/TextManager.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tools/textures/SampleTextures.h"

namespace {

const std::filesystem::path SAMPLE_FOLDER = SAMPLE_DATA_FOLDER;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadStream(IDataStream* stream) {
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    bytes.resize(static_cast<size_t>(stream->Read(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

// What the packer makes of a source: texts become UTF-16LE behind a
// byte-order mark, with CR LF line ends.
std::string PackedForm(const std::filesystem::path& relative, const std::string& source) {
    if (*relative.begin() != "textes" || relative.extension() != ".txt")
        return source;
    std::wstring text;
    ToUnicode(text, source);
    std::wstring crlf;
    for (wchar_t c : text) {
        if (c == L'\n')
            crlf += L'\r';
        crlf += c;
    }
    return Utf16File(crlf);
}

// A copy of the sample's data folder mounted as the main data storage the
// way the program mounts it; the copy takes whatever the run writes there.
class SampleDataTest : public ::testing::Test {
protected:
    SampleDataTest() {
        // The archive alone: a run of the program may have left its cache beside it.
        std::filesystem::create_directories(oCopy.Path() / "data");
        std::filesystem::copy_file(SAMPLE_FOLDER / "data" / "sample.pak",
                                   oCopy.Path() / "data" / "sample.pak");
        pStorage = GetKavioBinding().pSLS->CreateStorage(oCopy.Windows("data\\*.pak").c_str(),
                                                         STREAM_ACCESS_READ, STORAGE_TYPE_MOD);
        oMainStorage.Set(pStorage);
    }

    CRefPtr<IDataStream> Open(const char* name) { return pStorage->OpenStream(name, STREAM_ACCESS_READ); }

    CTempFolder oCopy;
    CRefPtr<IDataStorage> pStorage;
    CRegistrySlot oMainStorage{GetKavioBinding().pSingleton, SINGLETON_MAIN_STORAGE};
};

TEST_F(SampleDataTest, TheArchiveHoldsEverySourceAsPacked) {
    int sources = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SAMPLE_FOLDER / "source")) {
        if (!entry.is_regular_file())
            continue;
        ++sources;
        const std::filesystem::path relative = entry.path().lexically_relative(SAMPLE_FOLDER / "source");
        std::string name = relative.generic_string();
        for (char& c : name)
            c = c == '/' ? '\\' : c;
        CRefPtr<IDataStream> stream = Open(name.c_str());
        ASSERT_NE(stream.Get(), nullptr) << name << ": run data/sample/make-pak";
        EXPECT_EQ(ReadStream(stream), PackedForm(relative, ReadFile(entry.path())))
            << name << ": run data/sample/make-pak";
    }
    int entries = 0;
    CRefPtr<IStorageEnumerator> names = pStorage->CreateEnumerator();
    names->Reset("*.*");
    while (names->Next())
        ++entries;
    // Nothing else is packed; the archive file itself is listed too, as its
    // folder holds it.
    EXPECT_EQ(entries, sources + 1);
}

TEST_F(SampleDataTest, ConstantsReadAsATableOfRows) {
    CRefPtr<IDataTable> consts = GetKavioBinding().pSLS->CreateDataTableXML(Open("consts.xml"), "base");
    ASSERT_NE(consts.Get(), nullptr);
    EXPECT_EQ(consts->GetInt("Net", "GameVersion", 0), 1);
    EXPECT_EQ(consts->GetDouble("Scene", "Haze.Height", 0), 0.4);
    EXPECT_EQ(consts->GetInt("Scene", "PlayerColors.Neutral.R", 0), 128);
    EXPECT_EQ(consts->GetDouble("AI", "Engineers.RepairCostAdjust", 100), 1.0);
}

TEST_F(SampleDataTest, TheDatabaseFindsItsObjectsAndTheirRecords) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    ASSERT_TRUE(database->Load());
    ASSERT_EQ(database->GetNumDescs(), 2);
    const struct {
        const char* name;
        float maxHP;
    } objects[] = {{"Birch", 40.0f}, {"Crate", 120.0f}};
    for (const auto& object : objects) {
        const auto* record =
            dynamic_cast<const SObjectRPGStats*>(database->GetRPGStats(database->GetDesc(object.name)));
        ASSERT_NE(record, nullptr) << object.name;
        EXPECT_EQ(record->KeyName, object.name);
        EXPECT_EQ(record->MaxHP, object.maxHP);
    }
    // The cache went to the copy's data folder, never to the sources.
    EXPECT_TRUE(std::filesystem::exists(oCopy.Path() / "data" / "objects.gdb"));
}

// The campaign leads to its one chapter, the chapter to its three missions
// (the last a random one) and to a script the archive holds.
TEST_F(SampleDataTest, TheCampaignReachesItsChapterMissionsAndScript) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    ASSERT_TRUE(database->Load());
    const auto* campaign = dynamic_cast<const SCampaignStats*>(
        database->GetGameStats("scenarios\\custom\\campaigns\\sample", GAME_STATS_CAMPAIGN));
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(campaign->AllChapters.size(), 1u);
    const SChapterStats* chapter = campaign->AllChapters[0].chapterStats;
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(campaign->AllChapters[0].Chapter, "scenarios\\custom\\chapters\\sample");
    ASSERT_EQ(chapter->Missions.size(), 3u);
    const int objectives[] = {2, 1, 2};
    for (size_t i = 0; i < chapter->Missions.size(); ++i) {
        ASSERT_NE(chapter->Missions[i].missionStats, nullptr) << chapter->Missions[i].Mission;
        EXPECT_EQ(chapter->Missions[i].missionStats->Objectives.size(), static_cast<size_t>(objectives[i]));
    }
    EXPECT_NE(Open((chapter->Script + ".lua").c_str()).Get(), nullptr) << chapter->Script;
    const SMissionStats& random = *chapter->Missions[2].missionStats;
    EXPECT_NE(Open((random.TemplateMap + ".xml").c_str()).Get(), nullptr) << random.TemplateMap;
    // Anchored to the crate of the generator set's patch maps.
    EXPECT_EQ(random.Objectives[0].AnchorScriptID, 1);
}

TEST_F(SampleDataTest, TheTextTablesAndDialogsLoad) {
    GetKavioBinding().pSLS->AddFactory(&TextFactory());
    CRefPtr<CTextManager> texts = new CTextManager;
    texts->Init();
    for (const char* table : {"textes\\strings.txt", "textes\\tooltips.txt", "textes\\acks.txt"})
        EXPECT_TRUE(texts->LoadTextTable(table)) << table;
    const struct {
        const char* key;
        const wchar_t* text;
    } strings[] = {{"game_saved", L"Game saved"}, {"crate", L"A wooden crate"}, {"ack_yes", L"Yes, sir!"}};
    for (const auto& string : strings) {
        IText* text = texts->GetString(string.key);
        ASSERT_NE(text, nullptr) << string.key;
        EXPECT_STREQ(text->GetText(), string.text);
    }
    for (const char* dialog : {"Textes\\PlayerName", "textes\\strings\\screenshot"})
        EXPECT_NE(texts->GetText(dialog), nullptr) << dialog;
}

// Every texture sits where the graphics engine looks for it at texture
// quality 3, as our texture maker writes it.
TEST_F(SampleDataTest, EveryTextureIsWhatTheMakerWrites) {
    for (const SSampleTexture& texture : SampleTextures()) {
        CRefPtr<IDataStream> stream = Open((std::string(texture.name) + HIGH_QUALITY_SUFFIX).c_str());
        ASSERT_NE(stream.Get(), nullptr) << texture.name;
        const std::vector<uint8_t> made = texture.make();
        EXPECT_TRUE(ReadStream(stream) == std::string(made.begin(), made.end()))
            << texture.name << ": run make_sample_textures data/sample/source, then data/sample/make-pak";
    }
}

// The window texture has the header fields the engine reads: 64 by 64
// 32-bit pixels with alpha, all 7 levels stored.
TEST_F(SampleDataTest, TheWindowTextureIsWhatTheEngineLoads) {
    CRefPtr<IDataStream> stream = Open("textures\\ui\\window_h.dds");
    ASSERT_NE(stream.Get(), nullptr);
    const std::string file = ReadStream(stream);
    const size_t levelPixels = 64 * 64 + 32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1;
    ASSERT_EQ(file.size(), 128 + 4 * levelPixels);
    auto dword = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(file[at + i])) << (8 * i);
        return value;
    };
    EXPECT_EQ(file.substr(0, 4), "DDS ");
    EXPECT_EQ(dword(4), 124u);
    EXPECT_EQ(dword(8) & 0x20000, 0x20000u);  // the mip count is valid
    EXPECT_EQ(dword(12), 64u);                // height
    EXPECT_EQ(dword(16), 64u);                // width
    EXPECT_EQ(dword(28), 7u);                 // mip count
    EXPECT_EQ(dword(80), 0x41u);              // RGB with alpha, no FourCC
    EXPECT_EQ(dword(88), 32u);
    EXPECT_EQ(dword(92), 0xFF0000u);  // red mask
    // The frame is opaque and the body shows what lies behind it.
    EXPECT_EQ(dword(128) >> 24, 0xFFu);
    EXPECT_LT(dword(128 + 4 * (32 * 64 + 32)) >> 24, 0xFFu);
}

}  // namespace
