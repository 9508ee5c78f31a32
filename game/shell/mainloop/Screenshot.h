#pragma once
// Screenshots on the player's key: the screen is captured into an image of
// its size and written as TGA to "screenshots\shotNNNN.tga" under the game
// folder, with the first number from the caller's counter on that no file
// holds yet, so that shots of earlier runs are never overwritten. A line on
// the console tells the player the file's name.

#include <string>

class IGFX;

// Captures and saves one screenshot. Nothing happens (and no number is used)
// when the screen cannot be captured; otherwise `counter` moves past the
// number chosen. The console line is written only once the file is.
void SaveScreenshot(IGFX* gfx, const std::string& gameFolder, int& counter);
