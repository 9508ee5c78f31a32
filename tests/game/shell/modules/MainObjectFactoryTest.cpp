/*
 * Checks the main object factory against a table that pairs identifiers with C++ classes. Each row
 * is looked up in three ways: by creating an object from the identifier, by asking the factory for
 * the identifier of that object, and by finding the identifier in the factory's own listing. A
 * last test asks for identifiers outside the table and expects no object. The table may be shorter
 * than the listing, since the tests go through the rows and never compare the two sizes.
 */
#include "game/shell/modules/MainObjectFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "game/database/units/RPGStatsAutomagic.h"
#include "game/multiplayer/commands/ChangeTransceiverCommand.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "game/multiplayer/games/GameSpyMultiplayer.h"
#include "game/multiplayer/games/InternetMultiplayer.h"
#include "game/multiplayer/games/LanMultiplayer.h"
#include "game/multiplayer/history/CommandsHistory.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"
#include "game/scenario/CampaignStatistics.h"
#include "game/scenario/ChapterStatistics.h"
#include "game/scenario/MissionStatistics.h"
#include "game/scenario/PlayerScenarioInfo.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/ScenarioUnit.h"
#include "game/scenario/UserProfile.h"
#include "game/shell/commands/ICChangeMOD.h"
#include "game/shell/commands/ICEnableMessageProcessing.h"
#include "game/shell/commands/ICExitGame.h"
#include "game/shell/commands/ICLoad.h"
#include "game/shell/commands/ICPauseGame.h"
#include "game/shell/commands/ICPopInterface.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/inspector/FilesInspector.h"
#include "game/shell/inspector/FilesInspectorEntryCollector.h"
#include "game/shell/inspector/FilesInspectorEntryGDB.h"
#include "game/shell/progress/ProgressScreen.h"
#include "game/shell/text/TextDialog.h"
#include "game/shell/text/TextManager.h"
#include "game/shell/text/TextString.h"
#include "game/shell/timers/GameTimer.h"
#include "game/shell/timers/SegmentTimer.h"
#include "game/shell/timers/SingleTimer.h"
#include "game/shell/timers/TimeSlider.h"

namespace {

// One expected pair. The reference needs no owner, because the objects typeid yields live until
// the program ends.
struct SRow {
    int id;
    const std::type_info& type;
};

// The program's classes with their identifiers, as the class table gives
// them; classes still to come join this list.
const SRow ROWS[] = {
    {0x10010003, typeid(CSinglePlayerTransceiver)},
    {0x10010004, typeid(CMultiPlayerTransceiver)},
    {0x10010006, typeid(CChangeTransceiverCommand)},
    {0x1001000A, typeid(CRegisterGroupCommand)},
    {0x1001000B, typeid(CUnregisterGroupCommand)},
    {0x1001000C, typeid(CGroupCommand)},
    {0x1001000D, typeid(CUnitCommand)},
    {0x1001000E, typeid(CShowAreasCommand)},
    {0x1001000F, typeid(CControlSumCheckCommand)},
    {0x10010010, typeid(CDropPlayerCommand)},
    {0x10010014, typeid(CICSave)},
    {0x10010015, typeid(CICLoad)},
    {0x10010016, typeid(CICPopInterface)},
    {0x10010017, typeid(CICSendCommand)},
    {0x10010018, typeid(CICEnableMessageProcessing)},
    {0x10010019, typeid(CICExitGame)},
    {0x1001001A, typeid(CICChangeMOD)},
    {0x1001001B, typeid(CICPauseGame)},
    {0x1001001E, typeid(CSingleTimer)},
    {0x1001001F, typeid(CSegmentTimer)},
    {0x10010020, typeid(CGameTimer)},  // not the game timer's singleton identifier
    {0x10010021, typeid(CTimeSlider)},
    {0x100A0001, typeid(CTextManager)},
    {0x100A0002, typeid(CTextString)},
    {0x100A0003, typeid(CTextDialog)},
    {0x10010064, typeid(CScenarioTracker2)},
    {0x10010067, typeid(CUserProfile)},
    {0x10010068, typeid(CScenarioUnit)},
    {0x10010069, typeid(CPlayerScenarioInfo)},
    {0x1001006C, typeid(CMissionStatistics)},
    {0x1001006B, typeid(CChapterStatistics)},
    {0x1001006A, typeid(CCampaignStatistics)},
    {0x100100C8, typeid(CLanMultiplayer)},
    {0x100100C9, typeid(CGameSpyMultiplayer)},
    {0x100100CA, typeid(CInternetMultiplayer)},
    {0x1001012C, typeid(CProgressScreen)},
    {0x10010191, typeid(CCommandsHistory)},
    {0x100101F4, typeid(CFilesInspector)},
    {0x100101F5, typeid(CFilesInspectorEntryGDB)},
    {0x100101F6, typeid(CFilesInspectorEntryCollector)},
    {0x100101F7, typeid(CRPGStatsAutomagic)},
};

// Goes from identifier to object and back. A class registered under a wrong number fails the type
// comparison, while a factory that cannot recognise its own object fails the lookup by object.
TEST(MainObjectFactoryTest, EveryRowCreatesItsClassUnheld) {
    IObjectFactory* factory = GetMainObjectFactory();
    for (const SRow& row : ROWS) {
        IRefCount* object = factory->CreateObject(row.id);
        // Has to stop the test, since typeid on a null pointer's target throws. The number is
        // printed in hexadecimal so that it can be found in ROWS.
        ASSERT_NE(object, nullptr) << std::hex << row.id;
        // The object is seen through IRefCount here, so typeid yields its run-time class and not
        // the interface.
        EXPECT_EQ(typeid(*object), row.type) << std::hex << row.id;
        EXPECT_EQ(factory->GetObjectTypeID(object), row.id);
        // The first reference is ours and its release destroys the object:
        // one created already held would leak, which the leak check reports.
        CRefPtr<IRefCount> holder = object;
    }
}

// The type records of the listing come from the samples made at registration.
TEST(MainObjectFactoryTest, EveryRowWasRegisteredWithASample) {
    IObjectFactory* factory = GetMainObjectFactory();
    // GetTypes fills a buffer of the caller's, which therefore gets its full size beforehand from
    // GetNumTypes.
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    for (const SRow& row : ROWS) {
        // Counts the matches instead of stopping at the first, so that an identifier listed twice
        // fails as well as one that is absent.
        int found = 0;
        for (const SObjectTypeEntry& entry : entries) {
            if (entry.nTypeID != row.id)
                continue;
            ++found;
            // The next check reads through this pointer, so a record without a type ends the test
            // here.
            ASSERT_NE(entry.pTypeInfo, nullptr) << std::hex << row.id;
            EXPECT_EQ(*entry.pTypeInfo, row.type) << std::hex << row.id;
        }
        EXPECT_EQ(found, 1) << std::hex << row.id;
    }
}

// Some of these numbers lie close to the table's own: 0x10010190 is one below the identifier of
// CCommandsHistory. Others, such as 0x10040001 and 0x100F0002, can be created from the common
// factory once the installed modules are merged into it, but this factory on its own must return
// null for them.
TEST(MainObjectFactoryTest, ClassesOfOtherModulesAreNotCreatedHere) {
    IObjectFactory* factory = GetMainObjectFactory();
    for (int id : {0x10010001, 0x10010002, 0x10010190, 0x10040001, 0x100F0002, 0x100B0001})
        EXPECT_EQ(factory->CreateObject(id), nullptr) << std::hex << id;
}

}  // namespace
