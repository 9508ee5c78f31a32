#pragma once
// The stand-in's random mission. No start-up step makes a random map, so the
// environment variable OSTENVAL_RANDOM_MISSION names a mission whose map a
// run makes where the intro hands over to the menus, after the campaign the
// run plays (whose chapter script names the unit table, level, graph and
// angle in the "Chapter.Units.Table.*" variables). The scenario tracker
// rebuilds the map as for a loaded game whose saved seed is the zero seed
// and whose seed-file stamp matches no file, so it is always made anew; the
// same data gives the same map on every run. The generator's stage lines
// and a line saying whether the map was made go to the debug output.

constexpr char RANDOM_MISSION_VARIABLE[] = "OSTENVAL_RANDOM_MISSION";

// Makes the map of the mission the environment names, if any; true when a
// new map file was written. False when no mission is named, when the tracker,
// the seed or a random mission of that name is missing, or when the
// generation failed (each told in the debug output).
bool MakeNamedRandomMissionMap();
