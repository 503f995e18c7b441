// The first-time tutorial panels: none in the scene's first seconds, one at a time with a gap after
// each, the game held still under a panel, a practice target dropped above the avatar as one
// closes; and the lightning's first use in the life of a save asking for its panel.
#include "StoryRig.h"

#include "abilities/AbilityRig.h"
#include "support/PlayRig.h"
#include "story/DeactivateTutorialPanel.h"
#include "story/FirstTimeTutorialManager.h"

namespace storytest {
namespace {

// Fixture with one manager, its phone and desktop panels, a spare panel to queue behind them and
// the closing button, all on the climbing rig. The manager is live and one frame old when a test
// begins.
class FirstTimeTutorialTest : public StoryTest {
protected:
    void SetUp() override {
        BuildRig();
        // A held avatar at a known place gives the practice target a fixed point to be measured
        // against.
        HoldAvatar();
        PlaceAvatar({0.f, 7.f, -12.f});
        // Its deactivated flag shows whether an open panel blocks casting.
        ability = rig.tower->AddComponent<playtest::FakeAbility>();
        // The fixture owns this template and the manager is handed its address, so it has to last
        // as long as a manager may drop copies of it.
        practice = rt::GameObject::CreatePrototype("Practice");
        phonePanel = Hidden("AttackPanelMobile");
        desktopPanel = Hidden("AttackPanelStandalone");
        otherPanel = Hidden("OtherPanel");
        rt::GameObject* go = Inactive("FirstTimeTutorials");
        manager = go->AddComponent<FirstTimeTutorialManager>();
        manager->FallingObjectTemplate = practice.get();
        manager->attackTutorialPanelMobile = phonePanel;
        manager->attackTutorialPanelStandalone = desktopPanel;
        closer = go->AddComponent<DeactivateTutorialPanel>();
        go->SetActive(true);
        engine.Step();
    }
    // Both conditions must hold, frozen time and a stopped tower; releasing either one makes this
    // false.
    bool Held() const {
        return rt::Time::timeScale() == 0.f && rig.controller().stopRotation;
    }
    // Finds dropped targets by the template's name among the tower's direct children, so a drop
    // must keep that name and hang straight from the tower to be counted.
    std::vector<rt::GameObject*> Drops() const {
        std::vector<rt::GameObject*> out;
        for (rt::Transform* child : rig.tower->transform().children())
            if (child->gameObject().name == "Practice") out.push_back(&child->gameObject());
        return out;
    }

    std::unique_ptr<rt::GameObject> practice;
    rt::GameObject* phonePanel = nullptr;
    rt::GameObject* desktopPanel = nullptr;
    rt::GameObject* otherPanel = nullptr;
    FirstTimeTutorialManager* manager = nullptr;
    DeactivateTutorialPanel* closer = nullptr;
    playtest::FakeAbility* ability = nullptr;
};

TEST_F(FirstTimeTutorialTest, AnEarlyRequestWaitsOutTheFirstSecondsAndHoldsPlayUntilClosed) {
    EXPECT_EQ(FirstTimeTutorialManager::Instance(), manager);
    engine.StepSeconds(1.f);
    // Asked for at 1 s. At 1 + 3.8 = 4.8 s the panel must still be hidden, and at 5.2 s it must be
    // up.
    manager->ActivateAttackTutorial();
    engine.StepSeconds(3.8f);
    EXPECT_FALSE(Shown(desktopPanel)) << "not in the scene's first five seconds";
    EXPECT_FALSE(Held());
    engine.StepSeconds(0.4f);
    EXPECT_TRUE(Shown(desktopPanel));
    EXPECT_FALSE(Shown(phonePanel));
    EXPECT_TRUE(Held());
    EXPECT_TRUE(ability->deactivated) << "no cast into the frozen climb";
    const float yaw = rig.towerYaw();
    // The tower is given a speed, so an unchanged yaw comes from the hold and not from a tower
    // that had no reason to turn.
    rig.controller().CurrRotationSpeed = 3.f;
    engine.StepFrames(120);
    EXPECT_TRUE(Shown(desktopPanel)) << "however long the player reads";
    EXPECT_EQ(rig.towerYaw(), yaw) << "the tower stands still";
    EXPECT_TRUE(Drops().empty());

    closer->OnClick();
    closer->OnClick();  // a second click before the next frame
    EXPECT_FALSE(Shown(desktopPanel));
    EXPECT_FALSE(Held());
    EXPECT_FALSE(ability->deactivated);
    const auto drops = Drops();
    // Stops the test on a wrong count, since drops[0] is read next.
    ASSERT_EQ(drops.size(), 1u) << "one practice target";
    const glm::vec3 at = drops[0]->transform().position();
    const glm::vec3 avatar = rig.avatar().transform().position();
    EXPECT_NEAR(at.x, avatar.x, 1e-4f);
    EXPECT_NEAR(at.y, avatar.y + FirstTimeTutorialManager::kDropHeight, 1e-4f);
    EXPECT_NEAR(at.z, avatar.z, 1e-4f);
    engine.Step();
    EXPECT_FALSE(manager->currentTutorialPanel) << "cleared in the next frame";

    closer->OnClick();
    EXPECT_EQ(Drops().size(), 1u) << "nothing to close, nothing dropped";
}

TEST_F(FirstTimeTutorialTest, TwoRequestsShowOnePanelThenTheOtherHalfASecondAfterItCloses) {
    // Set before the new manager is built, so the phone is in place whenever the manager looks;
    // the base fixture puts the platform back afterwards.
    rt::Platform::Override(rt::RuntimePlatform::Android);
    rt::Destroy(&manager->gameObject());
    // Lets a frame pass between the old manager and the new one, which must then be the one
    // Instance() returns.
    engine.Step();
    rt::GameObject* go = Inactive("PhoneTutorials");
    manager = go->AddComponent<FirstTimeTutorialManager>();
    manager->FallingObjectTemplate = practice.get();
    manager->attackTutorialPanelMobile = phonePanel;
    manager->attackTutorialPanelStandalone = desktopPanel;
    go->SetActive(true);
    engine.Step();
    EXPECT_EQ(FirstTimeTutorialManager::Instance(), manager) << "the new scene's manager";

    manager->ActivateAttackTutorial();
    // Queued directly behind the attack panel, so the order of showing tests the queue.
    manager->tutorialPanelQueue.emplace_back(otherPanel);
    engine.StepSeconds(5.2f);
    EXPECT_TRUE(Shown(phonePanel)) << "the phone's panel, first in first out";
    EXPECT_FALSE(Shown(otherPanel));
    manager->DeactivateCurrentTutorial();
    // The gap is half a second: nothing at 0.4 s, the second panel by 0.6 s.
    engine.StepSeconds(0.4f);
    EXPECT_FALSE(Shown(otherPanel)) << "a gap after a panel closes";
    EXPECT_FALSE(Held());
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(Shown(otherPanel));
    EXPECT_TRUE(Held());
}

}  // namespace
}  // namespace storytest

namespace abilitytest {
namespace {

// The first time a save can cast lightning, its panel is asked for; never again for that save, and
// not at all without a lightning level.
TEST_F(AbilityTest, TheLightningsFirstUseAsksForItsPanelOncePerSave) {
    BuildAbilityRig();
    auto* tutorials = Inactive("FirstTimeTutorials")->AddComponent<FirstTimeTutorialManager>();
    tutorials->gameObject().SetActive(true);
    // The order matters, as the saved flag carries over. Level 0 asks for nothing and leaves the
    // flag at 0, the first round at level 1 asks and sets it, and the second finds it set and
    // stays quiet.
    const struct {
        int level;
        size_t asked;
    } cases[] = {{0, 0}, {1, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        tutorials->tutorialPanelQueue.clear();
        // Saved before the ability is added, so the new ability starts with this round's level.
        rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, c.level);
        AttackAbility* attack = AddAttack();
        // Three waits of 1.2 s make 3.6 s, short of the five seconds without panels, so a request
        // is still queued when it is counted.
        engine.StepSeconds(1.2f);
        EXPECT_EQ(tutorials->tutorialPanelQueue.size(), c.asked);
        EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::FirstTimeAttack), c.level == 0 ? 0 : 1);
        // Removed so that the next round's request can come from its own ability alone.
        rt::Destroy(attack);
        engine.Step();
    }
}

}  // namespace
}  // namespace abilitytest
