// Platforms, drops and tower segments remade from the pool: each kind, used as play uses it and
// destroyed, comes back as a new copy of its template would be, beside which it then behaves the
// same, and the references to its first life stay dead. Copies made ahead sleep until taken.
#include <functional>
#include <sstream>
#include <string>

#include "climb/BrokenPlatform.h"
#include "climb/Coin.h"
#include "climb/DieAfterTime.h"
#include "climb/LavaPlatform.h"
#include "core/FlashObject.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/data/AssetLibrary.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Renderer.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Active flags, local placement and tags of the objects, and the enabled flags of the components,
// of two copies' trees, side by side.
void ExpectSameMakeUp(const rt::GameObject& a, const rt::GameObject& b, const std::string& path) {
    EXPECT_EQ(a.activeSelf(), b.activeSelf()) << path;
    // A copy can have its own flag on and still be inactive because of a parent, so the effective
    // flag is compared as well.
    EXPECT_EQ(a.activeInHierarchy(), b.activeInHierarchy()) << path;
    EXPECT_EQ(a.tag, b.tag) << path;
    // Position and rotation are compared in world space and only the scale is local, so callers
    // must create both copies at the same pose. The check on children then covers the whole chain
    // of parents above them.
    const glm::vec3 pa = a.transform().position(), pb = b.transform().position();
    EXPECT_NEAR(glm::distance(pa, pb), 0.f, 1e-4f) << path;
    EXPECT_NEAR(glm::distance(a.transform().localScale(), b.transform().localScale()), 0.f, 1e-5f) << path;
    // A quaternion and its negative describe the same turn, so their dot product may be 1 or -1
    // for equal rotations; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(a.transform().rotation(), b.transform().rotation())), 1.f, 1e-5f) << path;
    // Components are paired by index, so equal counts must hold before the loop reads the second
    // list. A failed ASSERT leaves only this call: the caller goes on with its remaining children.
    ASSERT_EQ(a.components().size(), b.components().size()) << path;
    for (size_t i = 0; i < a.components().size(); ++i) {
        EXPECT_EQ(a.components()[i]->enabled(), b.components()[i]->enabled()) << path << " component " << i;
        EXPECT_EQ(a.components()[i]->isActiveAndEnabled(), b.components()[i]->isActiveAndEnabled())
            << path << " component " << i;
    }
    const auto& ka = a.transform().children();
    const auto& kb = b.transform().children();
    ASSERT_EQ(ka.size(), kb.size()) << path;
    for (size_t i = 0; i < ka.size(); ++i)
        ExpectSameMakeUp(ka[i]->gameObject(), kb[i]->gameObject(), path + "/" + ka[i]->gameObject().name);
}

// What of a kind's state play changes, and what points inside the copy (it must be its own tree).
std::string StateOf(rt::GameObject& go) {
    // Each block adds text only when the copy has that component, so one function serves every
    // kind. Two copies match when their strings are equal; the text also shows which value
    // differs.
    std::ostringstream s;
    // Climbs from the component towards the root and succeeds on meeting this copy. A null pointer
    // skips the loop and counts as not owned.
    const auto owns = [&go](const rt::Component* c) {
        for (const rt::Transform* t = c ? &c->transform() : nullptr; t; t = t->parent())
            if (t == &go.transform()) return true;
        return false;
    };
    if (auto* rb = go.GetComponent<rt::Rigidbody>())
        s << " gravity=" << rb->useGravity << " vy=" << rb->velocity().y;
    if (auto* b = go.GetComponent<BrokenPlatform>()) {
        auto* anim = go.GetComponentInChildren<rt::Animation>(true);
        s << " jumps=" << b->currNumJumps << " breaking=" << (anim && anim->isPlaying());
    }
    if (auto* lava = go.GetComponent<LavaPlatform>()) {
        const rt::Renderer* r = go.GetComponentInChildren<rt::Renderer>();
        const rt::Color c = r && r->sharedMaterial ? r->sharedMaterial->color : rt::Color{};
        // An unset renderer passes as own here, so 0 appears only when the pointer leads outside
        // this copy's tree. The flash below has no such exception: unset, it prints 0.
        s << " killer=" << lava->IsKiller << " colour=" << c.r << "," << c.g << "," << c.b
          << " renderer-own=" << (!lava->mRenderer || owns(lava->mRenderer.get()));
    }
    if (auto* coin = go.GetComponent<Coin>())
        s << " coin-renderer-own=" << (!coin->renderComponent || owns(coin->renderComponent.get()))
          << " effect=" << static_cast<bool>(coin->mCoinGetParticle);
    if (auto* death = go.GetComponent<DieAfterTime>())
        s << " flash-own=" << owns(death->flash.get()) << " flashing=" << (death->flash && death->flash->IsFlashing);
    // Counts renderers holding a material of their own, so a tint left from an earlier life shows
    // up as a higher number than the new copy's.
    int ownMaterials = 0;
    for (const rt::Renderer* r : go.GetComponentsInChildren<rt::Renderer>(true)) ownMaterials += r->hasOwnMaterial();
    s << " own-materials=" << ownMaterials << " parent=" << (go.transform().parent() ? go.transform().parent()->gameObject().name : "-");
    return s.str();
}

class PooledCopiesTest : public PlayTest {
protected:
    void SetUp() override {
        rt::Log::SetQuiet(true);
        BuildRig(3);
        AddHud();
        std::string error;
        // Templates are looked up in this content, so it must be loaded first. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(rt::AssetLibrary::EnsureLoaded(rt::ContentPath::DefaultDir(), error)) << error;
    }

    // ASSERT macros need a function returning void, so a missing template is only recorded here
    // and null is returned; callers check the result before using it.
    rt::GameObject* Template(const char* name) {
        std::string error;
        rt::GameObject* t = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), name, error);
        EXPECT_TRUE(t) << error;
        return t;
    }
};

TEST_F(PooledCopiesTest, AUsedAndDestroyedCopyComesBackAsANewOne) {
    // Read once, before play can move the avatar, so every kind starts its first life from the
    // same place.
    const glm::vec3 nearAvatar = avatar->transform().position();
    const struct {
        const char* templ;
        // Play with the copy; it may destroy itself (the caller destroys it otherwise).
        std::function<void(rt::GameObject&)> use;
    } kinds[] = {
        {"Platform_Basic", [&](rt::GameObject&) { engine.StepFrames(10); }},
        {"Platform_Broken",
         [&](rt::GameObject& p) {
             // Setting the count and starting the clip by hand reaches the breaking state without
             // a landing. Both must be back to the template's state on reuse.
             p.GetComponent<BrokenPlatform>()->currNumJumps = 1;
             p.GetComponentInChildren<rt::Animation>()->Play();
             engine.StepFrames(12);  // halfway through breaking
         }},
        {"Platform_Lava",
         [&](rt::GameObject& p) {
             p.GetComponent<LavaPlatform>()->SetIsKiller(true);
             engine.StepFrames(60);  // red
             // Inside a lambda a failed ASSERT returns only from the lambda, so the loop still
             // destroys this copy and goes on to the next kind.
             ASSERT_TRUE(p.GetComponent<LavaPlatform>()->IsKiller);
         }},
        {"Coin",
         [&](rt::GameObject& c) {
             c.GetComponent<Coin>()->HitPlat();
             engine.StepFrames(200);  // resting, blinking
             c.transform().SetPosition(avatar->transform().position());
             engine.StepFrames(75);  // picked up; gone a second later
         }},
        {"Rock",
         [&](rt::GameObject& r) {
             // The count is shared by the whole test and the coin case has just used it, so it is
             // set afresh: 10 before the hit, 8 after.
             CoinTracker::NumCoins = 10.f;
             r.transform().SetPosition(avatar->transform().position());
             engine.StepFrames(3);
             EXPECT_EQ(CoinTracker::NumCoins, 8.f) << "the rock hit the avatar";
             engine.StepFrames(30);
         }},
        {"TowerSegment_Frost",
         [&](rt::GameObject& seg) {
             // Riding the turning tower, tinted, a window put out.
             seg.transform().SetParent(&tower->transform(), true);
             tower->transform().Rotate(glm::vec3(0.f, 35.f, 0.f));
             seg.GetComponentInChildren<rt::Renderer>()->material().color = rt::Color{1.f, 0.f, 0.f, 1.f};
             // Switches off a child, not the root, so the reuse has to restore flags throughout
             // the tree.
             seg.transform().Find("Window")->gameObject().SetActive(false);
             engine.StepFrames(5);
         }},
    };
    // The second life gets a different place and turn from the first, so a pose left over from the
    // first cannot pass unnoticed.
    const glm::vec3 away(0.f, 40.f, -12.f);
    const glm::quat turned = glm::angleAxis(0.7f, glm::vec3(0.f, 1.f, 0.f));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templ);
        rt::GameObject* templ = Template(kind.templ);
        ASSERT_TRUE(templ);
        rt::GameObject* first = rt::InstantiatePooled(*templ, nearAvatar + glm::vec3(0.f, 0.5f, 0.f), glm::quat(1, 0, 0, 0));
        rt::Ref<rt::GameObject> firstRef = first;
        kind.use(*first);
        // The raw pointer says nothing about whether use already destroyed the copy; the reference
        // does, and prevents a second Destroy.
        if (firstRef) rt::Destroy(first);
        engine.StepFrames(2);
        ASSERT_FALSE(firstRef);
        // Play may park other objects too, so the count is taken now and only the change of one is
        // checked below.
        const int parked = engine.pooledCount();
        ASSERT_GE(parked, 1);

        rt::GameObject* again = rt::InstantiatePooled(*templ, away, turned);
        EXPECT_EQ(again, first) << "remade in place";
        EXPECT_EQ(engine.pooledCount(), parked - 1);
        // The address is the same as before, so the reference must tell the two lives apart by
        // more than the pointer.
        EXPECT_FALSE(firstRef) << "a reference to the first copy does not reach the second";
        rt::GameObject* fresh = rt::Instantiate(*templ, away, turned);
        ExpectSameMakeUp(*again, *fresh, kind.templ);
        EXPECT_EQ(StateOf(*again), StateOf(*fresh));
        // Side by side they go on the same: falling, blinking, cooling alike.
        for (int step = 0; step < 3; ++step) {
            engine.StepFrames(20);
            ExpectSameMakeUp(*again, *fresh, kind.templ);
            EXPECT_EQ(StateOf(*again), StateOf(*fresh)) << "after " << (step + 1) * 20 << " frames";
        }
        rt::Destroy(again);
        rt::Destroy(fresh);
        engine.StepFrames(2);
        // The rock's hit can leave the avatar doomed or reviving, which would carry over into the
        // next kind's play.
        player->IsDoomed = false;
        player->m_IsReviving = false;
    }
}

TEST_F(PooledCopiesTest, CopiesMadeAheadSleepUntilTakenAndAddedComponentsGoOnReuse) {
    rt::GameObject* coin = Template("Coin");
    rt::GameObject* platform = Template("Platform_Basic");
    ASSERT_TRUE(coin && platform);
    // The rig already has objects, so both counts are compared with these starting values.
    const size_t objects = engine.objects().size();
    const int parked = engine.pooledCount();
    rt::WarmPool(*coin, 3);
    rt::WarmPool(*coin, 2);  // already as many ready: none more
    EXPECT_EQ(engine.pooledCount(), parked + 3);
    EXPECT_EQ(engine.objects().size(), objects) << "made ahead, not in the scene";
    engine.StepFrames(5);
    EXPECT_EQ(rt::GameObject::Find("Coin"), nullptr) << "a copy made ahead is found by no search";

    const glm::vec3 at(0.f, 40.f, -12.f);
    rt::GameObject* taken = rt::InstantiatePooled(*coin, at, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(engine.pooledCount(), parked + 2);
    rt::GameObject* fresh = rt::Instantiate(*coin, at, glm::quat(1, 0, 0, 0));
    ExpectSameMakeUp(*taken, *fresh, "Coin");
    // The taken copy was made five frames before its twin. Staying equal at 20, 40 and 60 frames
    // shows that the time spent parked does not count.
    for (int step = 0; step < 3; ++step) {
        engine.StepFrames(20);
        ExpectSameMakeUp(*taken, *fresh, "Coin");
        EXPECT_EQ(StateOf(*taken), StateOf(*fresh)) << "after " << (step + 1) * 20 << " frames";
    }
    rt::Destroy(taken);
    rt::Destroy(fresh);

    // A sound played on a copy gives it a source; the copy is still reused, without it.
    rt::GameObject* first = rt::InstantiatePooled(*platform, at, glm::quat(1, 0, 0, 0));
    // The template has no such component, so reuse must drop it to match the new copy's component
    // count.
    first->AddComponent<rt::AudioSource>();
    rt::Destroy(first);
    engine.StepFrames(2);
    rt::GameObject* again = rt::InstantiatePooled(*platform, at, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, first) << "remade in place, not thrown away";
    EXPECT_EQ(again->GetComponent<rt::AudioSource>(), nullptr);
    rt::GameObject* freshPlatform = rt::Instantiate(*platform, at, glm::quat(1, 0, 0, 0));
    ExpectSameMakeUp(*again, *freshPlatform, "Platform_Basic");
    EXPECT_EQ(StateOf(*again), StateOf(*freshPlatform));
}

}  // namespace
