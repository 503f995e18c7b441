// The HUD's ability buttons in the endless climb follow the player's touch areas: the lightning
// sits under the attack area and the dash under the dash area, on their sides as set, and move as
// soon as the setting changes.
#include "climb/AbilityButtonPlaces.h"
#include "core/GameSettings.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// Where a button's left edge lies on a 1280 wide screen: it is anchored to a lower corner (hidden
// until the ability is bought, it keeps its place).
float LeftEdge(const rt::Ref<rt::GameObject>& o) {
    if (!o) return -1.f;
    const rt::RectTransform& r = *o->GetComponent<rt::RectTransform>();
    return r.anchorMin.x * 1280.f + r.anchoredPosition.x - r.pivot.x * r.sizeDelta.x;
}

TEST(AbilityButtonPlacesTest, TheButtonsSitOnTheSidesOfTheirTouchAreas) {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    {
        rt::Engine engine;
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        ASSERT_TRUE(engine.LoadSceneNow("Endless"));
        engine.StepFrames(3);
        const AbilityButtonPlaces* places = engine.FindObjectOfType<AbilityButtonPlaces>();
        ASSERT_NE(places, nullptr);
        const auto& lightning = places->attackButton;
        const auto& dash = places->dashButton;
        ASSERT_TRUE(lightning && dash);
        EXPECT_EQ(lightning->name, "Lightning button");
        EXPECT_LT(LeftEdge(lightning), 640.f) << "the attack area is on the left by default";
        EXPECT_GT(LeftEdge(dash), 640.f);
        GameSettings::Set("touch_area_side", 1);
        engine.StepFrames(2);
        EXPECT_GT(LeftEdge(lightning), 640.f) << "swapped: the lightning goes right";
        EXPECT_LT(LeftEdge(dash), 640.f);
        EXPECT_LT(LeftEdge(dash), 100.f) << "in the left corner";
    }
    rt::Prefs::Install(nullptr);
}

}  // namespace
