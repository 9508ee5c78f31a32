#pragma once
// A plain window that shows a video in its rectangle and nothing of its own:
// its states, background and text are never drawn. Reading the screen file
// makes the button's player (the scene module's CLASS_ID_VIDEO_PLAYER, set
// to timed playing); each Reposition hands the player the screen rectangle
// and opens "BinkFile" + ".bik" on it again, so a button from a screen file
// starts its video when it is first placed. Update advances the player with
// the frame's time, and Visit asks the visitor for the direct drawing pass,
// where Draw lets the player draw.
//
// Without a player (never read, or none could be made) every operation that
// would reach it does nothing and answers 0 or false.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "outside/scene/IVideoPlayer.h"
#include "ui/window/SimpleWindow.h"

class CUIVideoButton : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_BINK_FILE = 2;
    static constexpr uint8_t CHUNK_PLAYER = 3;
    // Appended to "BinkFile" to name the file opened.
    static constexpr char VIDEO_EXTENSION[] = ".bik";

    CUIVideoButton() = default;
    CUIVideoButton& operator=(CUIVideoButton&&) = default;

    // The window's keys, then "BinkFile"; reading makes a new player, which
    // opens nothing before the next Reposition.
    int SerializeTree(IDataTree* tree) override;
    // The player travels as an object reference; one read back that is not
    // a video player is dropped. Reading ends by opening the video.
    int Serialize(IStructureSaver* saver) override;
    ~CUIVideoButton() override = default;
    // The player's answer; the window's blinking does not run.
    bool Update(const unsigned* time) override;
    // The window's placement, then the rectangle to the player, truncated to
    // whole points, then the video opened again.
    void Reposition(const CTRect<float>* parent) override;
    void Draw(IGFX* gfx) override;
    // Queues the button for the direct drawing pass, shown or hidden.
    void Visit(IUIVisitor* visitor) override;

    int CallVideoPlayer11(int value);
    int CallVideoPlayer12(int value);

    IVideoPlayer* GetPlayer() const { return pPlayer; }

protected:
    std::string sBinkFile;
    CRefPtr<IVideoPlayer> pPlayer;

private:
    void CreatePlayer();
    void OpenVideo();
};
