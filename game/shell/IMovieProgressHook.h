#pragma once
// The progress of a long operation shown as a movie whose frames follow the
// steps, with a caption over it (the progress screen). The operation starts it
// with its stage, hands it on as the progress hook and stops it when done.

#include <string>

#include "kavio/IProgressHook.h"

// The stages a progress movie is chosen for.
enum EProgressStage {
    PROGRESS_STAGE_MAP_GEN = 1,
    PROGRESS_STAGE_LOAD = 2,
    PROGRESS_STAGE_NEW_MISSION = 3,
    PROGRESS_STAGE_MINIMAP = 4,
    PROGRESS_STAGE_ENCYCLOPEDIA_LOAD = 5,
    PROGRESS_STAGE_CONNECTING = 6,
};

class IMovieProgressHook : public IProgressHook {
public:
    // Closes the movie and shows the cursor again.
    virtual void Stop() = 0;
    // Opens the movie, a path of the main data storage, and hides the cursor.
    virtual void Init(const std::string& movie) = 0;
    // Chooses one of the stage's movies and its caption; a stage without
    // movies, or no readable stage file, shows nothing.
    virtual void Start(int stage) = 0;

protected:
    ~IMovieProgressHook() = default;
};
