#pragma once
// A level of the statistics tree above the missions (a chapter or a
// campaign): a name and its children under owning references, in the order
// added. It answers with sums over the children it counts, and maps a running
// record index through those children to one child's record: the child whose
// range [start, start + its record count) holds the index answers for
// index - start.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IScenarioStatistics.h"
#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/SerialForms.h"

template <class I, class Child>
class CTStatisticsBranch : public CTRefCount<I> {
public:
    static constexpr ChunkID CHUNK_NAME = 1;
    static constexpr ChunkID CHUNK_CHILDREN = 2;

    const std::string& GetName() override { return sName; }

    int GetValue(int index) override {
        int sum = 0;
        for (Child* child : CountedChildren())
            sum = WrappingAdd(sum, child->GetValue(index));
        return sum;
    }

    int GetNumRecords() override {
        int sum = 0;
        for (Child* child : CountedChildren())
            sum = WrappingAdd(sum, child->GetNumRecords());
        return sum;
    }

    const std::string& GetRecordOldName(int index) override {
        return FindRecord(index, &IScenarioStatistics::GetRecordOldName);
    }
    const std::string& GetRecordNewName(int index) override {
        return FindRecord(index, &IScenarioStatistics::GetRecordNewName);
    }
    const std::string& GetRecordUnitName(int index) override {
        return FindRecord(index, &IScenarioStatistics::GetRecordUnitName);
    }

    int GetNumChildren() override { return static_cast<int>(vChildren.size()); }
    Child* GetChild(int index) override {
        return IsIndexIn(index, vChildren.size()) ? vChildren[static_cast<size_t>(index)].Get() : nullptr;
    }

    // Chunks 1 the name, 2 the children; reading releases the old children.
    int Serialize(IStructureSaver* saver) override {
        SerializeString(saver, CHUNK_NAME, sName);
        SerializeBodyChunk(saver, CHUNK_CHILDREN, [&] { SerializeOwnerRefVectorBody(saver, vChildren); });
        return 0;
    }

protected:
    // Whether the child takes part in the sums and the record indices.
    virtual bool IsCounted(Child* child) = 0;

    void SetBranchName(const std::string& name) { sName = name; }
    void AddChild(Child* child) { vChildren.emplace_back(child); }

    void ClearContents() override {
        sName.clear();
        vChildren.clear();
    }

private:
    using RecordText = const std::string& (IScenarioStatistics::*)(int);

    // A loaded reference may be null; it counts as no child.
    std::vector<Child*> CountedChildren() {
        std::vector<Child*> counted;
        for (const COwnerPtr<Child>& child : vChildren)
            if (child && IsCounted(child.Get()))
                counted.push_back(child.Get());
        return counted;
    }

    const std::string& FindRecord(int index, RecordText text) {
        if (index < 0)
            return EmptyRecordText();
        for (Child* child : CountedChildren()) {
            const int count = child->GetNumRecords();
            if (count <= 0)
                continue;
            if (index < count)
                return (child->*text)(index);
            index -= count;
        }
        return EmptyRecordText();
    }

    std::string sName;
    std::vector<COwnerPtr<Child>> vChildren;
};
