#pragma once
// A squad: the soldiers it is made of and the formations it can take, each
// formation a list of places with the bonuses the squad gets in it. It has
// hit points of its own but reads none from its file.
//
// PostLoad turns the places' tile points and degrees into map points and
// 1/65536 of a turn, and gives the squad a command per formation kind; the
// member and place records are the soldiers' own, looked up by description
// name and owned by the database.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/HPObjectRPGStats.h"
#include "game/database/stats/WeaponUnits.h"
#include "game/database/units/ActionCodes.h"

struct SSquadRPGStats : public SHPObjectRPGStats {
    // One soldier's place in a formation.
    struct SPlace {
        // The soldier's description name.
        std::string Soldier;
        // Null when the description or its record is not found.
        const SCommonRPGStats* soldierRecord = nullptr;
        CVec2 Pos = {0.0f, 0.0f};
        // Degrees, then 1/65536 of a turn.
        SConvertedValue<int32_t> Dir = {0.0f};

        void SerializeTree(IDataTree* tree);
        // Crc32 from 0 over the converted place, folded with the soldier's
        // stored value when the soldier is known.
        uint32_t CalcCheckSum() const;
    };

    struct SFormation {
        // The formation kind; in the file its 4 bytes as hexadecimal text.
        int32_t Type = 0;
        std::vector<SPlace> Order;
        uint8_t LieFlag = 0;
        float SpeedBonus = 1.0f;
        float DispersionBonus = 1.0f;
        float FireRateBonus = 1.0f;
        float RelaxTimeBonus = 1.0f;
        float CoverBonus = 1.0f;
        float VisibleBonus = 1.0f;
        std::vector<int32_t> ChangesByEvent = {-1};

        void SerializeTree(IDataTree* tree);
        // Crc32 from 0 over the kind, the flag, the bonuses and the events,
        // folded with each place's value.
        uint32_t CalcCheckSum() const;
    };

    SSquadRPGStats() : SHPObjectRPGStats("Squad") {}

    void PostLoad() override;
    // The member and place records by their description names; a name the
    // database does not know, or that names a squad, gives a null record.
    void ResolveReferences(IObjectsDB* database) override;
    // "Icon", "Type", "Members" and "Formations" only: the hit-point fields
    // keep their defaults.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the kind and the two masks, folded with each
    // formation, each known member's stored value and the hit-point value.
    // The member and place records are the database's, whose values it
    // stored before handing them out.
    int32_t CalcCheckSum() const override;
    // The address of CommandsMask when `commands` is non-zero, of ExposuresMask otherwise.
    const void* GetActionMask(int commands) const override;

    std::string Icon;
    // The squad kind; in the file its 4 bytes as hexadecimal text.
    int32_t Type = 0;
    // The soldiers' description names.
    std::vector<std::string> Members;
    // One per name of Members; owned by the database.
    std::vector<const SCommonRPGStats*> memberRecords;
    std::vector<SFormation> Formations;
    CommandMask CommandsMask = {};
    CommandMask ExposuresMask = {};
};
