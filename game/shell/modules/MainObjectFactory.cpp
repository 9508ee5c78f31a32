/*
 * Fills one static factory with the program's own classes, each row tying a C++ type to the
 * identifier it is created by. The constructor does all the work while static objects are being
 * built, and GetMainObjectFactory afterwards hands out the address of the finished object. The
 * factory is not one of those that AddModuleFactories merges, because the program itself has no
 * entry in the module list. A new class needs its header above and a row in the constructor.
 */
#include "game/shell/modules/MainObjectFactory.h"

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
// Built during static initialisation, whose order between source files the language leaves open. A
// static object in another file must therefore not count on the rows being there yet.
CMainObjectFactory theFactory;
}  // namespace

// The rows keep the order of the program's class table, and the classes
// still to come take their places in it: where two identifiers name one
// class, the later row is what GetObjectTypeID answers.
CMainObjectFactory::CMainObjectFactory() {
    // Registering makes a sample of each class, so the constructors of these classes run before
    // the program starts and must not need a service that is set up later. In the rows below no
    // class and no identifier occurs twice, so each class has a single identifier to answer with.
    RegisterType<CSinglePlayerTransceiver>(CLASS_ID_SINGLE_PLAYER_TRANSCEIVER);
    RegisterType<CMultiPlayerTransceiver>(CLASS_ID_MULTI_PLAYER_TRANSCEIVER);
    RegisterType<CChangeTransceiverCommand>(CLASS_ID_CHANGE_TRANSCEIVER_COMMAND);
    RegisterType<CRegisterGroupCommand>(CLASS_ID_REGISTER_GROUP_COMMAND);
    RegisterType<CUnregisterGroupCommand>(CLASS_ID_UNREGISTER_GROUP_COMMAND);
    RegisterType<CGroupCommand>(CLASS_ID_GROUP_COMMAND);
    RegisterType<CUnitCommand>(CLASS_ID_UNIT_COMMAND);
    RegisterType<CShowAreasCommand>(CLASS_ID_SHOW_AREAS_COMMAND);
    RegisterType<CControlSumCheckCommand>(CLASS_ID_CONTROL_SUM_CHECK_COMMAND);
    RegisterType<CDropPlayerCommand>(CLASS_ID_DROP_PLAYER_COMMAND);
    // An identifier may stand in a saved game's object table, so a row must keep its pairing:
    // giving the number to another class would make an old save create the wrong object.
    RegisterType<CICSave>(CLASS_ID_IC_SAVE);
    RegisterType<CICLoad>(CLASS_ID_IC_LOAD);
    RegisterType<CICPopInterface>(CLASS_ID_IC_POP_INTERFACE);
    RegisterType<CICSendCommand>(CLASS_ID_IC_SEND_COMMAND);
    RegisterType<CICEnableMessageProcessing>(CLASS_ID_IC_ENABLE_MESSAGE_PROCESSING);
    RegisterType<CICExitGame>(CLASS_ID_IC_EXIT_GAME);
    RegisterType<CICChangeMOD>(CLASS_ID_IC_CHANGE_MOD);
    RegisterType<CICPauseGame>(CLASS_ID_IC_PAUSE_GAME);
    RegisterType<CSingleTimer>(CLASS_ID_SINGLE_TIMER);
    RegisterType<CSegmentTimer>(CLASS_ID_SEGMENT_TIMER);
    RegisterType<CGameTimer>(CLASS_ID_GAME_TIMER);
    RegisterType<CTimeSlider>(CLASS_ID_TIME_SLIDER);
    RegisterType<CTextManager>(CLASS_ID_TEXT_MANAGER);
    RegisterType<CTextString>(CLASS_ID_TEXT_STRING);
    RegisterType<CTextDialog>(CLASS_ID_TEXT_DIALOG);
    RegisterType<CScenarioTracker2>(CLASS_ID_SCENARIO_TRACKER);
    RegisterType<CUserProfile>(CLASS_ID_USER_PROFILE);
    RegisterType<CScenarioUnit>(CLASS_ID_SCENARIO_UNIT);
    RegisterType<CPlayerScenarioInfo>(CLASS_ID_PLAYER_SCENARIO_INFO);
    RegisterType<CMissionStatistics>(CLASS_ID_MISSION_STATISTICS);
    RegisterType<CChapterStatistics>(CLASS_ID_CHAPTER_STATISTICS);
    RegisterType<CCampaignStatistics>(CLASS_ID_CAMPAIGN_STATISTICS);
    RegisterType<CLanMultiplayer>(CLASS_ID_LAN_MULTIPLAYER);
    RegisterType<CGameSpyMultiplayer>(CLASS_ID_GAMESPY_MULTIPLAYER);
    RegisterType<CInternetMultiplayer>(CLASS_ID_INTERNET_MULTIPLAYER);
    // The identifier is declared beside its class: 0x1001012C creates a CProgressScreen. The
    // sample made here is harmless to the screen, since the members start as zeros and null
    // pointers and the engine, player and cursor are first looked up in Init.
    RegisterType<CProgressScreen>(CLASS_ID_PROGRESS_SCREEN);
    RegisterType<CCommandsHistory>(CLASS_ID_COMMANDS_HISTORY);
    RegisterType<CFilesInspector>(CLASS_ID_FILES_INSPECTOR);
    RegisterType<CFilesInspectorEntryGDB>(CLASS_ID_FILES_INSPECTOR_ENTRY_GDB);
    RegisterType<CFilesInspectorEntryCollector>(CLASS_ID_FILES_INSPECTOR_ENTRY_COLLECTOR);
    RegisterType<CRPGStatsAutomagic>(CLASS_ID_RPG_STATS_AUTOMAGIC);
}

// The factory stays owned by this file and lives until static objects are destroyed at exit;
// callers must not delete it.
CMainObjectFactory* GetMainObjectFactory() { return &theFactory; }
