/*
 * Ties four network classes to their class ids in one factory, which the module's descriptor
 * names.
 */
#include "base/ModuleDescriptor.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "outside/network/online/LobbyAnnounceDriver.h"
#include "outside/network/online/LobbyBrowseDriver.h"

namespace {

class CNetworkObjectFactory : public CBasicObjectFactory {
public:
    CNetworkObjectFactory() {
        RegisterType<CNetDriver>(CLASS_ID_NET_DRIVER);
        RegisterType<CNetAddress>(CLASS_ID_NET_ADDRESS);
        RegisterType<CLobbyAnnounceDriver>(CLASS_ID_NET_ANNOUNCE_DRIVER);
        RegisterType<CLobbyBrowseDriver>(CLASS_ID_NET_BROWSE_DRIVER);
    }
};

// Its constructor fills the registrations during static initialisation, so a further class needs
// its own line there.
CNetworkObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Network", NETWORK_MODULE_ID, theFactory, nullptr)
