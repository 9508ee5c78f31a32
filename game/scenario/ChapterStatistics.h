#pragma once
// The statistics of one chapter.

#include "base/RefCount.h"

constexpr int CLASS_ID_CHAPTER_STATISTICS = 0x1001006B;

class CChapterStatistics : public CTRefCount<IRefCount> {
public:
    ~CChapterStatistics() override;
};
