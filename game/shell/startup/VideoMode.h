#pragma once
// The video modes as global variables: "GFX.Mode.Mission.*" for missions,
// taken from the command line, "GFX.Mode.InterMission.*" for the screens
// between them (1024 x 768 unless the player's settings say otherwise), and
// "GFX.Mode.Current.*", the mode the window is in. Each has the six values
// SizeX, SizeY, BPP, Stencil, FullScreen and Frequency, as decimal text.

#include "game/shell/startup/StartupInfo.h"

// Writes the mission and between-missions modes from the record, then makes
// the between-missions mode current. Does nothing without global variables.
void SetVideoModeVariables(const SStartupInfo& info);

// Reads the between-missions mode back into the record, which the window is
// opened in: an absent SizeX, SizeY or Stencil reads as 1024, 768 or 0, any
// other absent value keeps the record's.
void ReadInterMissionMode(SStartupInfo& info);
