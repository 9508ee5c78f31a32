#include "outside/scene/VideoPlayer.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"

bool CVideoPlayer::Open(const char* movie, int /*mode*/, IGFX* /*gfx*/, ISFX* /*sfx*/) {
    Close();
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr && movie != nullptr ? storage->OpenStream(movie, STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return false;
    nFrameCount = std::max(stream->GetSize(), 0);
    return true;
}

void CVideoPlayer::Close() {
    nFrameCount = 0;
    nFrame = 0;
}

void CVideoPlayer::SetFrame(int frame) {
    if (frame >= 1 && frame <= nFrameCount)
        nFrame = frame;
}
