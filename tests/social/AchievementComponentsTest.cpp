// The dragons' achievement components, the campaign component and the display, in a running scene.
#include "social/AchievementCampaignComplete.h"
#include "social/AchievementDragon1.h"
#include "social/AchievementDragon2.h"
#include "social/AchievementDragon3.h"
#include "social/AchievementDragon4.h"
#include "social/AchievementManager.h"
#include "social/DisplayAchievement.h"
#include "social/ResetAchievement.h"

#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts achievement components on objects in a running engine and checks when their records are
// built and how often they report being reached. Reports are observed through captured log lines,
// and preferences go to an in-memory store installed for each test. Components are added first and
// engine frames then run their set-up, so the checks before and after a step tell construction
// from set-up. The last tests cover creation by type name and the queue of the shared achievement
// manager.
class AchievementComponentsTest : public ::testing::Test {
protected:
    AchievementComponentsTest() { rt::Prefs::Install(store.get()); }

    // Counts log lines that hold the text in double quotes together with the word "reached". The
    // quotes matter: without them "Dragon Slayer" would also match a line about "Dragon Slayer2".
    static int Reports(const rt::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.text.find("\"" + text + "\"") != std::string::npos && line.text.find("reached") != std::string::npos;
        return n;
    }

    // Declared before the engine, so it is destroyed after it and the store outlives the scene's
    // components.
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

// Converts the concrete component pointer to the base class, which gives the four dragons one
// function signature that the table below can hold.
template <class T>
AchievementDragonBase* AddDragon(rt::GameObject* go) {
    return go->AddComponent<T>();
}

TEST_F(AchievementComponentsTest, EachDragonBuildsItsRecordBeforeItsFirstFrame) {
    const struct {
        AchievementDragonBase* (*add)(rt::GameObject*);
        const char* id;
        const char* text;
    } dragons[] = {
        {&AddDragon<AchievementDragon1>, "0", "Dragon Slayer"},
        {&AddDragon<AchievementDragon2>, "10", "Dragon Slayer2"},
        {&AddDragon<AchievementDragon3>, "11", "Dragon Slayer3"},
        {&AddDragon<AchievementDragon4>, "1", "CampaignModeBeated"},
    };
    for (const auto& d : dragons) {
        // A new capture per dragon starts its count at zero, whatever the earlier ones logged.
        rt::LogCapture log;
        AchievementDragonBase* c = d.add(rt::GameObject::Create("Dragon"));
        c->UnlockDragonAchievement();  // no record yet: nothing
        EXPECT_FALSE(c->GetDragonAchievement());
        engine.Step();
        ASSERT_TRUE(c->GetDragonAchievement()) << d.text;
        EXPECT_EQ(c->GetDragonAchievement()->id, d.id);
        EXPECT_EQ(Reports(log, d.text), 0) << "built, not yet reached";
        // The dragon finds the base class on its own object.
        EXPECT_EQ(c->gameObject().GetComponent<AchievementDragonBase>(), c);
        c->UnlockDragonAchievement();
        EXPECT_EQ(Reports(log, d.text), 1);
    }
}

TEST_F(AchievementComponentsTest, AClonedDragonBuildsItsOwnRecord) {
    auto* original = rt::GameObject::Create("Dragon")->AddComponent<AchievementDragon3>();
    engine.Step();
    rt::LogCapture log;
    original->UnlockDragonAchievement();
    auto* copy = rt::Instantiate(*original);
    EXPECT_FALSE(copy->GetDragonAchievement()) << "a copy takes no runtime state";
    engine.Step();
    ASSERT_TRUE(copy->GetDragonAchievement());
    copy->UnlockDragonAchievement();
    // One report comes from the original and one from the copy. The original's activation does not
    // silence the copy, because it leaves the won flag unset and the copy has a record of its own.
    EXPECT_EQ(Reports(log, "Dragon Slayer3"), 2) << "each record reports once";
}

TEST_F(AchievementComponentsTest, CampaignCompleteActivatesOnceAtSetUp) {
    // The capture starts before the component is made, so a report from the constructor would be
    // counted too.
    rt::LogCapture log;
    auto* c = rt::GameObject::Create("End")->AddComponent<AchievementCampaignComplete>();
    EXPECT_EQ(c->achievementBeatCampaignMode.id, "1") << "built by the constructor";
    EXPECT_EQ(Reports(log, "CampaignModeBeated"), 0);
    // Five frames rather than one show that the activation is not repeated on later frames.
    engine.StepFrames(5);
    EXPECT_EQ(Reports(log, "CampaignModeBeated"), 1);
    EXPECT_FALSE(rt::Prefs::HasKey("CAMPAIGN_MODE_BEATED"));
}

TEST_F(AchievementComponentsTest, SceneDataCanCreateEveryComponent) {
    for (const char* name : {"AchievementDragon1", "AchievementDragon2", "AchievementDragon3", "AchievementDragon4",
                             "AchievementCampaignComplete", "DisplayAchievement", "ResetAchievement"}) {
        // Scene data refers to components by these registered names, so renaming one in its
        // registration alone fails here.
        const rt::TypeInfo* type = rt::TypeRegistry::Find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->create) << name;
        EXPECT_TRUE(type->clone) << name;
    }
    const rt::TypeInfo* dragon = rt::TypeRegistry::Find("AchievementDragon2");
    EXPECT_TRUE(dragon->FindMethod("UnlockDragonAchievement")) << "the dragon's death event can call it";
    EXPECT_TRUE(rt::TypeRegistry::Find("ResetAchievement")->FindMethod("OnClick"));
}

TEST_F(AchievementComponentsTest, DisplayKeepsTheManagerAndQueueAlive) {
    rt::GameObject::Create("Display")->AddComponent<DisplayAchievement>();
    engine.StepFrames(2);
    AchievementManager& manager = AchievementManager::Instance();
    // The manager is a single shared instance whose queue may already hold entries, so the check
    // is on growth by one and not on an absolute size.
    const size_t before = manager.achievementQueue.size();
    manager.RegisterAchivement(Achievement::FromCatalogue(AchievementNumber::DragonSlayer));
    manager.ActivateAchievement();
    engine.StepFrames(2);
    // The instance is fetched again instead of using the reference above, so the check covers what
    // a later caller gets after the frames have run.
    ASSERT_EQ(AchievementManager::Instance().achievementQueue.size(), before + 1);
    EXPECT_EQ(AchievementManager::Instance().achievementQueue.back().id, "0");
}

}  // namespace
