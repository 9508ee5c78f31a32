// Where the kit finds its lobby: the loopback default, and a setting that
// names another place or is not one.

#include <gtest/gtest.h>

#include <string>

#include "platform/gamespy/LobbySettings.h"
#include "tests/outside/network/NetTestSupport.h"

namespace {

// Checks how the lobby address and the title key are read from environment variables. The first
// test walks a table of settings through ReadLobbyAddress, and the second reads the key while its
// variable is set and again after it is removed.
TEST(LobbySettingsTest, TheAddressComesFromTheSetting) {
    struct SCase {
        const char* setting;
        bool valid;
        std::string host;
        uint16_t port;
    };
    // A port may run from 1 to 65535, so 65535 passes while 0 and 65536 are refused.
    const SCase cases[] = {
        {"", true, "127.0.0.1", LOBBY_DEFAULT_PORT},
        {"10.1.2.3:4567", true, "10.1.2.3", 4567},
        {"lobby.example", true, "lobby.example", LOBBY_DEFAULT_PORT},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:12x", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {":1234", false, "", 0},
    };
    for (const SCase& c : cases) {
        CScopedEnvironment environment;
        environment.Set("OSTENVAL_LOBBY", c.setting);
        SLobbyAddress address;
        ASSERT_EQ(ReadLobbyAddress(&address), c.valid) << c.setting;
        // Host and port are compared for accepted settings only; the "" and 0 of refused rows are
        // fillers.
        if (c.valid) {
            EXPECT_EQ(address.host, c.host) << c.setting;
            EXPECT_EQ(address.port, c.port) << c.setting;
        }
    }
}

TEST(LobbySettingsTest, TheTitleKeyHasNoValueOfItsOwn) {
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_LOBBY_KEY", "s3cr3t");
    EXPECT_EQ(ReadLobbyTitleKey(), "s3cr3t");
    unsetenv("OSTENVAL_LOBBY_KEY");
    EXPECT_EQ(ReadLobbyTitleKey(), "");
}

}  // namespace
