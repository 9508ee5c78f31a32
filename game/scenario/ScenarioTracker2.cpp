#include "game/scenario/ScenarioTracker2.h"

#include <algorithm>
#include <vector>

#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/scenario/PlayerScenarioInfoIterator.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_CAMPAIGN = 1;
constexpr ChunkID CHUNK_CAMPAIGN_KIND = 2;
constexpr ChunkID CHUNK_CHAPTER = 3;
constexpr ChunkID CHUNK_MISSION_GUID = 4;
constexpr ChunkID CHUNK_PLAYERS = 5;
constexpr ChunkID CHUNK_PLAYER = 1;

// The chapter's script file as its record names it; empty without a record.
std::string ChapterScriptName(const char* chapter) {
    IObjectsDB* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    // A chapter kind gives a chapter record.
    auto* record = database != nullptr
                       ? static_cast<SChapterStats*>(database->GetGameStats(chapter, GAME_STATS_CHAPTER))
                       : nullptr;
    return record != nullptr ? record->Script : std::string();
}

// The whole text of a file of the main data storage; false when it cannot
// be read.
bool ReadScript(const std::string& name, std::vector<char>* text) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (storage == nullptr || name.empty())
        return false;
    CRefPtr<IDataStream> stream = storage->OpenStream(name.c_str(), STREAM_ACCESS_READ);
    if (!stream)
        return false;
    const int size = std::max(stream->GetSize(), 0);
    text->resize(static_cast<size_t>(size));
    return stream->Read(text->data(), size) == size;
}

}  // namespace

CScenarioTracker2::CScenarioTracker2() = default;

CScenarioTracker2::~CScenarioTracker2() = default;

void CScenarioTracker2::StartCampaign(const char* campaign, int kind) {
    Clear();
    sCampaign = campaign != nullptr ? campaign : "";
    nCampaignKind = kind;
}

void CScenarioTracker2::EnterChapter(const char* chapter) {
    sChapter = chapter != nullptr ? chapter : "";
    const std::string scriptName = ChapterScriptName(sChapter.c_str());
    std::vector<char> text;
    if (!ReadScript(scriptName, &text)) {
        DebugTrace("Can't load chapter script from file \"%s\"\n", scriptName.c_str());
        return;
    }
    CLuaScript script(0);
    if (script.GetState() != nullptr)
        lua_dobuffer(script.GetState(), text.data(), text.size(), scriptName.c_str());
}

IPlayerScenarioInfo* CScenarioTracker2::GetPlayer(int player) {
    if (player < 0 || static_cast<size_t>(player) >= vPlayers.size())
        return nullptr;
    return vPlayers[static_cast<size_t>(player)].Get();
}

IPlayerScenarioInfoIterator* CScenarioTracker2::CreatePlayersIterator() {
    return new CPlayerScenarioInfoIterator(vPlayers);
}

IScenarioTracker* CScenarioTracker2::Duplicate() {
    auto* copy = new CScenarioTracker2;
    copy->sCampaign = sCampaign;
    copy->nCampaignKind = nCampaignKind;
    copy->sChapter = sChapter;
    copy->oMissionGUID = oMissionGUID;
    copy->vPlayers = vPlayers;
    return copy;
}

int CScenarioTracker2::AddPlayer(const wchar_t* name) {
    vPlayers.emplace_back(new CPlayerScenarioInfo(name));
    return static_cast<int>(vPlayers.size()) - 1;
}

void CScenarioTracker2::Clear() {
    sCampaign.clear();
    nCampaignKind = 0;
    sChapter.clear();
    oMissionGUID = {};
    vPlayers.clear();
}

int CScenarioTracker2::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_CAMPAIGN, sCampaign);
    SerializeChunk(saver, CHUNK_CAMPAIGN_KIND, nCampaignKind);
    SerializeChunk(saver, CHUNK_CHAPTER, sChapter);
    saver->DataChunk(CHUNK_MISSION_GUID, &oMissionGUID, sizeof oMissionGUID);
    if (!saver->StartChunk(CHUNK_PLAYERS))
        return 0;
    if (saver->IsReading()) {
        vPlayers.clear();
        const int count = saver->CountChunks(CHUNK_PLAYER);
        for (int i = 1; i <= count; ++i) {
            saver->SetChunkCounter(i);
            CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
            if (saver->StartChunk(CHUNK_PLAYER)) {
                player->Serialize(saver);
                saver->FinishChunk();
            }
            vPlayers.push_back(player);
        }
    } else {
        for (const CRefPtr<CPlayerScenarioInfo>& player : vPlayers) {
            saver->StartChunk(CHUNK_PLAYER);
            player->Serialize(saver);
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
    return 0;
}

void CScenarioTracker2::GetRandomMissionInfo(const char* /*mission*/, SRandomMissionInfo* info,
                                             IRandomGenSeed** seed) {
    if (info != nullptr)
        *info = SRandomMissionInfo{};
    if (seed != nullptr)
        *seed = nullptr;
}

void CScenarioTracker2::RestoreRandomMissionMap(const char* /*mission*/, const SRandomMissionInfo& /*info*/,
                                                IRandomGenSeed* /*seed*/) {}
