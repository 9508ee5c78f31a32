#include "game/scenario/ChapterStatistics.h"

CChapterStatistics::~CChapterStatistics() = default;
