#pragma once
// A play list: melody names and an order rule that answers, call after call,
// which melody to play next. It plays nothing itself: the caller hands each
// name to ISFX::PlayStream. Created by class identifier (count 0) and saved
// with the game.

#include "base/RefCount.h"

// The order rules of SetMode.
enum EPlayListMode {
    PLAY_LIST_SEQUENTIAL = 0,
    PLAY_LIST_SHUFFLED = 1,
    PLAY_LIST_CYCLIC = 2,
};

class IPlayList : public IRefCount {
public:
    // Empties the names and starts over. In shuffled order the names of the
    // old list not yet handed out still come first.
    virtual void Clear() = 0;
    // An EPlayListMode; the position is kept. Any other mode answers null.
    virtual void SetMode(int mode) = 0;
    // Appends a copy of the name; duplicates are allowed.
    virtual void Add(const char* melody) = 0;
    // The next melody name, the list's own text, valid until the list
    // changes; null for an empty list, and in sequential order once every
    // name was handed out (until Clear). Shuffled order deals each shuffle
    // of the names but one, from the back; a list of one name answers it.
    virtual const char* GetNext() = 0;

protected:
    ~IPlayList() = default;
};
