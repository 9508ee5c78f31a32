#pragma once
// A drawing visitor that keeps what it was handed and answers a chosen value.

#include <vector>

#include "anim/IAnimationVisitor.h"

class CRecordingAnimationVisitor : public IAnimationVisitor {
public:
    explicit CRecordingAnimationVisitor(int answer) : nAnswer(answer) {}

    int VisitComplexSprite(const SSpritesPack::SSprite* sprite) override {
        vSprites.push_back(sprite);
        return nAnswer;
    }

    int VisitSprite(const SSpriteFrame* frame) override {
        vFrames.push_back(frame);
        return nAnswer;
    }

    std::vector<const SSpritesPack::SSprite*> vSprites;
    std::vector<const SSpriteFrame*> vFrames;

private:
    int nAnswer;
};
