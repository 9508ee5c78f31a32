#include "game/scenario/UserProfile.h"

#include <gtest/gtest.h>

#include "game/scenario/IScenarioTracker.h"
#include "kavio/ISingleton.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TreeTestSupport.h"

namespace {

SMissionGUID Key(unsigned char first) {
    SMissionGUID key = {};
    key.bytes[0] = first;
    key.bytes[15] = 0xAB;
    return key;
}

}  // namespace

TEST(UserProfile, EveryChangeMarksTheProfileChanged) {
    // Without an option system only the profile's own changes count.
    CRegistrySlot noOptions(SINGLETON_OPTION_SYSTEM, nullptr);
    struct SCase {
        const char* name;
        void (*change)(CUserProfile*);
    };
    const SCase cases[] = {
        {"variable", [](CUserProfile* profile) { profile->SetVar("Autodetect.VideoCard", 11); }},
        {"cut scene", [](CUserProfile* profile) { profile->AddCutScene("movies\\intro_only"); }},
        {"load counter",
         [](CUserProfile* profile) {
             const SMissionGUID key = Key(1);
             profile->IncLoadCounter(&key);
         }},
        {"MOD", [](CUserProfile* profile) { profile->SetMOD("mymod\\"); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<CUserProfile> profile = new CUserProfile;
        EXPECT_FALSE(profile->IsChanged());
        c.change(profile);
        EXPECT_TRUE(profile->IsChanged());
    }
}

TEST(UserProfile, VariablesAndLoadCountersKeepTheirValues) {
    CRefPtr<CUserProfile> profile = new CUserProfile;
    EXPECT_EQ(profile->GetVar("Autodetect.VideoCard", -5), -5);
    profile->SetVar("Autodetect.VideoCard", 11);
    EXPECT_EQ(profile->GetVar("Autodetect.VideoCard", -5), 11);
    EXPECT_EQ(profile->GetVar("autodetect.videocard", -5), -5);

    const SMissionGUID first = Key(1);
    const SMissionGUID second = Key(2);
    EXPECT_EQ(profile->IncLoadCounter(&first), 1);
    EXPECT_EQ(profile->IncLoadCounter(&first), 2);
    EXPECT_EQ(profile->IncLoadCounter(&second), 1);
    EXPECT_STREQ(profile->GetMOD(), "");
}

TEST(UserProfile, TheProfileComesBackFromTheConfigurationUnchanged) {
    CRegistrySlot noOptions(SINGLETON_OPTION_SYSTEM, nullptr);
    CRefPtr<CUserProfile> saved = new CUserProfile;
    saved->SetVar("Autodetect.VideoCard", 12);
    saved->SetMOD("mymod\\");
    saved->AddCutScene("movies\\intro_only");
    const SMissionGUID key = Key(7);
    saved->IncLoadCounter(&key);
    saved->IncLoadCounter(&key);
    const std::string text = WriteTree([&](IDataTree* tree) { saved->LoadConfig(tree); });
    EXPECT_FALSE(saved->IsChanged());

    CRefPtr<CUserProfile> loaded = new CUserProfile;
    loaded->SetVar("Stale", 1);
    ReadTree(text, [&](IDataTree* tree) { loaded->LoadConfig(tree); });

    EXPECT_FALSE(loaded->IsChanged());
    EXPECT_EQ(loaded->GetVar("Autodetect.VideoCard", 0), 12);
    EXPECT_EQ(loaded->GetVar("Stale", -1), -1);
    EXPECT_STREQ(loaded->GetMOD(), "mymod\\");
    EXPECT_EQ(loaded->IncLoadCounter(&key), 3);
    EXPECT_NE(text.find("movies\\intro_only"), std::string::npos);
}
