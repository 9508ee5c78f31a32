/*
 * Ties class identifiers to the service and command classes of the screens. The constructor makes
 * the registrations, and the module descriptor at the end receives the one factory object.
 */
#include "base/ModuleDescriptor.h"
#include "outside/screens/MissionScreen.h"
#include "outside/screens/ModCommand.h"
#include "outside/screens/MovieScreen.h"
#include "outside/screens/MultiplayerScript.h"
#include "outside/screens/ScreenServices.h"

namespace {

class CScreensObjectFactory : public CBasicObjectFactory {
public:
    CScreensObjectFactory() {
        RegisterType<CScreenService>(CLASS_ID_SCREEN_SERVICE);
        RegisterType<CInterfaceNotifications>(CLASS_ID_INTERFACE_NOTIFICATIONS);
        RegisterType<CLinkService>(CLASS_ID_LINK_SERVICE);
        RegisterType<CMovieCommand>(CLASS_ID_MOVIE_COMMAND);
        RegisterType<CModCommand>(CLASS_ID_MOD_COMMAND);
        RegisterType<CHostGameCommand>(CLASS_ID_HOST_GAME_COMMAND);
        RegisterType<CJoinGameCommand>(CLASS_ID_JOIN_GAME_COMMAND);
        // The identifier says custom mission but the class is CMissionCommand, so a search for one
        // name misses the other.
        RegisterType<CMissionCommand>(CLASS_ID_CUSTOM_MISSION_COMMAND);
    }
};

CScreensObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Interface screens", SCREENS_MODULE_ID, theFactory, nullptr)
