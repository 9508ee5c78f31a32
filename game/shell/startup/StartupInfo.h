#pragma once
// The start-up record: what the command line asks of this run (video mode,
// the start action, folders), filled by ParseCommandLine before the main
// window exists and read by the rest of the start-up.

#include <string>

// Values of ScreenMode.
constexpr int SCREEN_MODE_FULLSCREEN = 1;
constexpr int SCREEN_MODE_WINDOWED = 2;

struct SStartupInfo {
    int SizeX = 1024;
    int SizeY = 768;
    int BPP = 16;
    int Stencil = 0;
    int Frequency = 0;
    int ScreenMode = SCREEN_MODE_FULLSCREEN;
    bool MultiplayerMap = false;
    bool Cycled = false;
    // Milliseconds per frame of game time; -1 runs on real time.
    int FrameTime = -1;
    int Autosave = 0;
    std::string MovieDir;
    std::string ConnectAddress;
    // -1 hosts on the default port, 0 does not host.
    int HostPort = 0;
    bool HasPassword = false;
    // Kept for this run only: a password typed on the command line is never
    // written to the player's configuration or to any file.
    std::string Password;
    int TextureQuality = 3;
    std::string MapFile;
    std::string SavedGame;
    std::string ModFolder;
};
