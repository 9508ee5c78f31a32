/*
 * Builds the bytes of two kinds of chunked file in memory. SpriteAnimationFileBytes and
 * SpritesPackFileBytes each pass a list writer to AnimationFileBytes, which runs it inside the
 * shared outer chunks. The list writers open one chunk 1 per entry and use WriteCounted for the
 * counted arrays, except the sprite masks, which they write by hand. Chunk numbers have meaning
 * only within their parent, so StartChunk and FinishChunk calls must stay paired and in order.
 */
#pragma once
// Sprite animation and sprites-pack files written through the real structure
// saver, chunk by chunk as the makers of those files lay them out, for the
// animation tests and fuzz seeds. Each count can be stated apart from the
// data written, to make damaged files.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "anim/files/SpriteAnimationFormat.h"
#include "anim/files/SpritesPack.h"
#include "tests/support/SaverTestSupport.h"

// Writes the list inside the data's chunk 1.
using AnimationListWriter = std::function<void(IStructureSaver*)>;

// Chunk 127 when a signature is given, then chunk 1 holding chunk 1 with the
// list, when a list writer is given.
inline Bytes AnimationFileBytes(std::optional<int32_t> signature, const AnimationListWriter& writeList) {
    return Save([&](IStructureSaver* saver) {
        if (signature) {
            int32_t value = *signature;
            saver->DataChunk(127, &value, sizeof(value));
        }
        // An empty writer leaves just the signature, or nothing at all without one. A writer given
        // an empty list still yields the two nested chunks, with nothing in them.
        if (!writeList)
            return;
        saver->StartChunk(1);
        saver->StartChunk(1);
        writeList(saver);
        saver->FinishChunk();
        saver->FinishChunk();
    });
}

// Chunk `countChunk` the count (the records' number unless stated), and chunk
// `dataChunk` the records' bytes when there are any.
template <class T>
void WriteCounted(IStructureSaver* saver, ChunkID countChunk, ChunkID dataChunk,
                  const std::vector<T>& records, std::optional<int32_t> statedCount = {},
                  bool alwaysData = false) {
    // A stated 0 counts as stated. With three int16_t records and a stated count of 5, the count
    // chunk says 5 while the data chunk still holds 6 bytes.
    int32_t count = statedCount.value_or(static_cast<int32_t>(records.size()));
    saver->DataChunk(countChunk, &count, sizeof(count));
    // The records go out as raw memory, so T must be trivially copyable with the layout the reader
    // expects. With alwaysData, an empty list gives a data chunk of zero bytes instead of none.
    if (!records.empty() || alwaysData)
        saver->DataChunk(dataChunk, const_cast<T*>(records.data()),
                         static_cast<int>(records.size() * sizeof(T)));
}

struct SAnimationOnFile {
    SSpriteAnimationFormat::SAnimation animation;
    std::optional<int32_t> statedFrameCount;
    // Stated for every direction.
    std::optional<int32_t> statedDirectionLength;
};

inline void WriteSpriteAnimations(IStructureSaver* saver, const std::vector<SAnimationOnFile>& animations) {
    for (const SAnimationOnFile& each : animations) {
        const auto& animation = each.animation;
        saver->StartChunk(1);
        saver->StartChunk(1);
        WriteCounted(saver, 1, 2, animation.frames, each.statedFrameCount);
        saver->FinishChunk();
        saver->StartChunk(2);
        // No number of directions is written: each one is a further chunk 1 inside chunk 2,
        // holding its own counted list one level deeper.
        for (const std::vector<int16_t>& direction : animation.directions) {
            saver->StartChunk(1);
            saver->StartChunk(1);
            WriteCounted(saver, 1, 2, direction, each.statedDirectionLength);
            saver->FinishChunk();
            saver->FinishChunk();
        }
        saver->FinishChunk();
        int32_t frameTime = animation.frameTime;
        float factor = animation.factor;
        // A flag takes one byte, 0 or 1, whatever the size of bool.
        uint8_t looped = animation.looped ? 1 : 0;
        saver->DataChunk(3, &frameTime, sizeof(frameTime));
        saver->DataChunk(4, &factor, sizeof(factor));
        saver->DataChunk(5, &looped, sizeof(looped));
        saver->FinishChunk();
    }
}

inline Bytes SpriteAnimationFileBytes(const std::vector<SAnimationOnFile>& animations,
                                      std::optional<int32_t> signature = {}) {
    return AnimationFileBytes(signature,
                              [&](IStructureSaver* saver) { WriteSpriteAnimations(saver, animations); });
}

struct SSpriteOnFile {
    std::vector<SSpritesPack::SPart> parts;
    bool transposed = false;
    std::vector<uint16_t> maskValues;
    std::vector<uint8_t> maskRowCounts;
    CTRect<float> bounds = {};
    std::array<uint32_t, 2> handedOn = {};
    std::optional<int32_t> statedPartCount;
    std::optional<int32_t> statedValueCount;
    std::optional<int32_t> statedRowCount;
};

inline void WriteSprites(IStructureSaver* saver, const std::vector<SSpriteOnFile>& sprites) {
    for (const SSpriteOnFile& sprite : sprites) {
        saver->StartChunk(1);
        saver->StartChunk(1);
        WriteCounted(saver, 1, 2, sprite.parts, sprite.statedPartCount);
        saver->FinishChunk();
        saver->StartChunk(2);
        uint8_t transposed = sprite.transposed ? 1 : 0;
        saver->DataChunk(1, &transposed, sizeof(transposed));
        saver->StartChunk(2);
        // The mask has two arrays, so both counts come first, in chunks 1 and 2, and the data
        // follows in 3 and 4. WriteCounted's layout of one count and one array doesn't fit.
        int32_t valueCount = sprite.statedValueCount.value_or(static_cast<int32_t>(sprite.maskValues.size()));
        int32_t rowCount = sprite.statedRowCount.value_or(static_cast<int32_t>(sprite.maskRowCounts.size()));
        saver->DataChunk(1, &valueCount, sizeof(valueCount));
        saver->DataChunk(2, &rowCount, sizeof(rowCount));
        // Unlike the parts, both mask arrays get their chunk even when empty. Four values make 8
        // bytes here, while row counts are single bytes, so their number is already the size.
        saver->DataChunk(3, const_cast<uint16_t*>(sprite.maskValues.data()),
                         static_cast<int>(sprite.maskValues.size() * sizeof(uint16_t)));
        saver->DataChunk(4, const_cast<uint8_t*>(sprite.maskRowCounts.data()),
                         static_cast<int>(sprite.maskRowCounts.size()));
        saver->FinishChunk();
        CTRect<float> bounds = sprite.bounds;
        saver->DataChunk(3, &bounds, sizeof(bounds));
        saver->FinishChunk();
        std::array<uint32_t, 2> handedOn = sprite.handedOn;
        saver->DataChunk(3, handedOn.data(), sizeof(handedOn));
        saver->FinishChunk();
    }
}

// The signature is written by default, unlike for animations; pass std::nullopt to leave chunk 127
// out.
inline Bytes SpritesPackFileBytes(const std::vector<SSpriteOnFile>& sprites,
                                  std::optional<int32_t> signature = SPRITES_PACK_SIGNATURE) {
    return AnimationFileBytes(signature, [&](IStructureSaver* saver) { WriteSprites(saver, sprites); });
}
