#pragma once
// Game statistics records: missions, chapters, campaigns and medals, each
// read from the file of its name (with ".xml") as the element "RPG" inside
// the root "base". Texts that name files or texts are lower-cased after
// reading, never when writing.

#include <string>

#include "base/Vectors.h"
#include "game/database/IGDBObject.h"

class IDataTree;
class IObjectsDB;

// A rectangle of four numbers; in XML a chunk with "x1", "y1", "x2", "y2".
struct SFloatRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

void SerializeRect(IDataTree* tree, const char* name, SFloatRect& rect);

// The plain record: the texts every statistics record has.
struct SBasicGameStats : public IGDBObject {
    explicit SBasicGameStats(const char* statsType = "Basic") : StatsType(statsType) {}

    const char* GetTypeName() const override { return StatsType.c_str(); }
    // The lower-cased name the record was asked for.
    const char* GetName() const override { return name.c_str(); }
    int32_t GetCheckSum() const override { return 0; }

    virtual const char* GetKeyName() const { return KeyName.c_str(); }
    // Looks up the records this one lists by name.
    virtual void ResolveReferences(IObjectsDB* /*database*/) {}
    virtual int SerializeTree(IDataTree* tree);

    std::string name;
    std::string KeyName;
    std::string StatsType;
    std::string HeaderText;
    std::string SubheaderText;
    std::string DescriptionText;
};

// A record shown on a map picture.
struct SCommonGameStats : public SBasicGameStats {
    using SBasicGameStats::SBasicGameStats;

    int SerializeTree(IDataTree* tree) override;

    std::string MapImage;
    SFloatRect MapImageRect;
};

// Lower-cases each text when the tree is reading.
void LowerWhenReading(IDataTree* tree, std::initializer_list<std::string*> texts);
