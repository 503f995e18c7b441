// The level map: which buttons are clickable, which boss buttons show and which levels are ticked
// off for a set of stored unlocks; the unlocking components; where the map scrolls to when it
// opens; and scrolling it by drag and wheel.
#include <string>
#include <vector>

#include "economy/Bank.h"
#include "levels/CompleteStoryMode.h"
#include "levels/LevelFlags.h"
#include "levels/LevelManager.h"
#include "levels/LevelUnlocker.h"
#include "levels/MapMarker.h"
#include "levels/MapScroll.h"
#include "levels/SetMapPosition.h"
#include "levels/UnlockBossLevel.h"
#include "levels/UnlockEverything.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Covers the level map from stored unlock flags to what the player sees. LevelMapTest builds a map
// of sixteen buttons and compares clickable buttons, ticks and boss lairs with the flags, then
// runs the components that write those flags. MapPositionTest, further down, builds a row of
// markers whose enabled colliders stand for completed levels, and checks where the map moves and
// how input scrolls it. In both, the map object stays inactive while its lists are filled, so
// activating it is what opens the map.
class LevelMapTest : public PlayTest {
protected:
    // Sixteen buttons, each with a "Checkmark" child shown as the scene authors it; boss levels
    // 4, 8, 12, 16 with a start object each (none for 16).
    void BuildMap(bool checksShown = false) {
        auto* map = rt::GameObject::Create("Map");
        map->SetActive(false);
        manager = map->AddComponent<LevelManager>();
        for (int level = 1; level <= 16; ++level) {
            auto* go = rt::GameObject::Create("L" + std::to_string(level), &map->transform());
            // Buttons and marks are stored in level order, so index i belongs to level i + 1 in
            // the helpers below.
            buttons.push_back(go->AddComponent<rt::Button>());
            auto* mark = rt::GameObject::Create("Checkmark", &go->transform());
            mark->SetActive(checksShown);
            marks.push_back(mark);
            manager->LevelButtons.emplace_back(buttons.back());
        }
        // The boss list is one longer than the lair list: 4, 8 and 12 pair up with a lair by
        // position, and 16 has none.
        manager->DragonLevels = {4, 8, 12, 16};
        for (int boss : {4, 8, 12}) {
            auto* start = rt::GameObject::Create("Lair" + std::to_string(boss), &map->transform());
            starts.push_back(start);
            manager->DragonStartButtons.emplace_back(start);
        }
        map->SetActive(true);
        engine.Step();
    }
    static void Unlock(std::initializer_list<int> levels) {
        for (int level : levels) rt::Prefs::SetInt("Level" + std::to_string(level), 1);
    }
    std::vector<int> Clickable() const {
        // A button counts only if it is both interactable and active, since a hidden boss button
        // cannot be clicked whatever its interactable state.
        std::vector<int> out;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->interactable && buttons[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    std::vector<int> Ticked() const {
        std::vector<int> out;
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    std::vector<int> BossesShown() const {
        // Boss level 4 is at index 3, hence the minus one. Only being shown matters here, not
        // being clickable.
        std::vector<int> out;
        for (int boss : {4, 8, 12, 16})
            if (buttons[static_cast<size_t>(boss) - 1]->gameObject().activeSelf()) out.push_back(boss);
        return out;
    }

    LevelManager* manager = nullptr;
    std::vector<rt::Button*> buttons;
    std::vector<rt::GameObject*> marks;
    std::vector<rt::GameObject*> starts;
};

TEST_F(LevelMapTest, ButtonsBossesAndCheckMarksFollowTheStoredUnlocks) {
    // Marks that no unlock touches keep their authored state. With levels 1 to 3 unlocked and all
    // marks authored shown, 1 and 2 are ticked, 3 and 4 are not, and 5 to 16 stay shown.
    const struct {
        const char* name;
        std::vector<int> unlocked;  // before the map opens
        bool checksShown;           // as the scene authors the marks
        std::vector<int> clickable, ticked, bosses;
    } cases[] = {
        // The first visit unlocks level 1; level 2's mark goes, level 1's keeps its authored state.
        {"fresh install", {}, false, {1}, {}, {}},
        {"fresh install, marks authored shown", {}, true, {1}, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
        {"levels 1 to 3", {1, 2, 3}, true, {1, 2, 3}, {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
        // A boss unlocked before the level that leads to it: its button and lair show, and level 3
        // is ticked though it is itself locked.
        {"boss 4 before level 3", {1, 2, 4}, false, {1, 2, 4}, {1, 3}, {4}},
        {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {4, 8, 12, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the map writes level 1's flag itself, so the flags of the previous case have to
        // go before the next one is set up.
        rt::Prefs::DeleteAll();
        for (int level : c.unlocked) rt::Prefs::SetInt(LevelFlags::Key(level), 1);
        BuildMap(c.checksShown);
        EXPECT_EQ(rt::Prefs::GetInt("Level1"), 1) << "the map's first visit unlocks level 1";
        EXPECT_EQ(Clickable(), c.clickable);
        EXPECT_EQ(Ticked(), c.ticked);
        EXPECT_EQ(BossesShown(), c.bosses);
        // Lair k belongs to level 4 * (k + 1): 0, 1 and 2 give levels 4, 8 and 12.
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_EQ(starts[k]->activeSelf(), LevelFlags::IsUnlocked(4 * static_cast<int>(k + 1))) << "lair " << k;
        // The lists hold plain pointers into the destroyed map, and BuildMap appends to them.
        // Without clearing them the next map's level 1 would sit at index 16, behind sixteen dead
        // buttons.
        rt::Destroy(&manager->gameObject());
        engine.Step();
        buttons.clear();
        marks.clear();
        starts.clear();
    }
}

TEST_F(LevelMapTest, AFlagOtherThanOneIsLockedAndOddListsAreSafe) {
    // A stored 2 is neither missing nor zero; only the value 1 counts as unlocked.
    rt::Prefs::SetInt("Level2", 2);
    BuildMap();
    EXPECT_FALSE(buttons[1]->interactable);
    // GetCheckMark takes a position from 0 to 15, not a level number, so 16 is the first one out
    // of range.
    EXPECT_EQ(manager->GetCheckMark(16), nullptr) << "past the last button";
    EXPECT_EQ(manager->GetCheckMark(-1), nullptr);
    EXPECT_EQ(manager->GetCheckMark(0), marks[0]) << "position 0 is level 1's button";
    // Level 16's lair is missing from the list: its button still shows once unlocked.
    Unlock({16});
    // Setup can be run again on an open map and picks up flags written since.
    manager->Setup();
    EXPECT_TRUE(buttons[15]->gameObject().activeSelf());
}

TEST_F(LevelMapTest, UnlockingComponentsWriteOnlyTheirOwnFlags) {
    BuildRig();
    // Looks one and two past the sixteen levels and at 0 as well, so a flag written just outside
    // the real range is noticed.
    auto written = [] {
        std::vector<std::string> keys;
        for (int n = 0; n <= 18; ++n)
            if (rt::Prefs::HasKey(LevelFlags::Key(n))) keys.push_back(LevelFlags::Key(n));
        if (rt::Prefs::HasKey("StoryModeCompleted")) keys.push_back("StoryModeCompleted");
        return keys;
    };
    // The boss unlock acts on any collider entering its volume, and only for boss levels.
    const struct {
        // 5 is an ordinary level, while 0 and 20 are multiples of four that lie outside the
        // sixteen levels; none of the three may write a flag.
        int level;
        std::vector<std::string> keys;
    } bosses[] = {{4, {"Level4"}}, {16, {"Level16"}}, {5, {}}, {0, {}}, {20, {}}};
    // A plain rock and not the avatar, because the gate does not ask who enters.
    auto* rock = rt::GameObject::Create("Rock");
    rock->AddComponent<rt::Rigidbody>()->isKinematic = true;
    rock->AddComponent<rt::BoxCollider>();
    for (const auto& c : bosses) {
        SCOPED_TRACE(c.level);
        rt::Prefs::DeleteAll();
        auto* gate = rt::GameObject::Create("Gate");
        gate->transform().SetPosition({0.f, 40.f, 0.f});
        gate->AddComponent<rt::BoxCollider>()->isTrigger = true;
        gate->AddComponent<UnlockBossLevel>()->m_LevelToUnlock = c.level;
        engine.StepFrames(2);
        // Nothing may be written before something enters: the gate's mere presence unlocks no
        // level.
        EXPECT_EQ(written(), std::vector<std::string>{});
        rock->transform().SetPosition({0.f, 40.f, 0.f});
        engine.StepFrames(3);
        EXPECT_EQ(written(), c.keys);
        // Moved well away before the next gate is made at the same place, so each case sees a
        // fresh entry and not a rock already inside.
        rock->transform().SetPosition({0.f, -40.f, 0.f});
        rt::Destroy(gate);
        engine.Step();
    }

    rt::Prefs::DeleteAll();
    auto* unlocker = rt::GameObject::Create("Unlocker")->AddComponent<LevelUnlocker>();
    // 17 is the value with which UpdateLevels completes the story; this component ignores it, as
    // it does 0 and -1.
    for (int level : {17, 0, -1}) unlocker->UnlockLevel(level);
    EXPECT_EQ(written(), std::vector<std::string>{}) << "17 completes nothing here";
    unlocker->UnlockLevel(16);
    EXPECT_EQ(written(), std::vector<std::string>{"Level16"});

    rt::Prefs::DeleteAll();
    // Nothing is called on it: being in the scene for its first frame is enough to write the flag.
    rt::GameObject::Create("Ending")->AddComponent<CompleteStoryMode>();
    engine.Step();
    EXPECT_EQ(written(), std::vector<std::string>{"StoryModeCompleted"});
}

TEST_F(LevelMapTest, UnlockEverythingIsADevelopersButton) {
    ListenForSounds();
    auto* button = rt::GameObject::Create("UnlockAll")->AddComponent<UnlockEverything>();
    engine.Step();
    EXPECT_FALSE(button->gameObject().activeSelf()) << "hidden from players";
    rt::LogCapture log;
    // Called directly although the button is hidden, which shows that the handler has its own
    // check and does not rely on being invisible.
    button->OnClick();
    EXPECT_FALSE(rt::Prefs::HasKey("Level2"));
    EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::WalletMoney));
    EXPECT_TRUE(log.Contains("refused outside developer mode"));

    // The mode is static, so it is set before the new button's first frame, which decides whether
    // it shows, and reset after the click so that later tests do not inherit it.
    rt::Platform::SetDeveloperMode(true);
    auto* shown = rt::GameObject::Create("UnlockAll")->AddComponent<UnlockEverything>();
    engine.Step();
    EXPECT_TRUE(shown->gameObject().activeSelf());
    shown->OnClick();
    rt::Platform::SetDeveloperMode(false);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 900000.f);
    for (int level = 1; level <= 16; ++level) EXPECT_EQ(rt::Prefs::GetInt(LevelFlags::Key(level)), 1) << level;
    EXPECT_EQ(rt::Prefs::GetInt("StoryModeCompleted"), 1);
}

// Markers here carry their level's state in their collider: enabled means completed.
// SetMapPosition reads that when the map opens and shifts the whole map so that the right marker
// comes into view.
class MapPositionTest : public PlayTest {
protected:
    // A map at x = 0 with fifteen markers 10 units apart, the first `enabled` of them completed.
    SetMapPosition* BuildMarkers(const std::vector<bool>& enabled) {
        auto* map = rt::GameObject::Create("Map");
        map->SetActive(false);
        auto* position = map->AddComponent<SetMapPosition>();
        for (size_t i = 0; i < enabled.size(); ++i) {
            auto* marker = rt::GameObject::Create("Level" + std::to_string(i + 1), &map->transform());
            // Marker i stands at local x = 10 * i, so level 3 is at 20 and the tenth marker at 90.
            marker->transform().SetLocalPosition({10.f * static_cast<float>(i), 0.f, 3.f});
            marker->AddComponent<rt::BoxCollider>()->SetEnabled(enabled[i]);
            position->m_Levels.emplace_back(marker);
        }
        // The y and z values are unlike zero, so a scroll that overwrote the whole position would
        // be caught.
        map->transform().SetPosition({0.f, 2.f, 5.f});
        map->SetActive(true);
        engine.Step();
        return position;
    }
    // A row of `of` flags with the first `on` set; a larger `on` simply sets them all.
    static std::vector<bool> FirstOn(int on, int of = 15) {
        std::vector<bool> v(static_cast<size_t>(of), false);
        for (int i = 0; i < on && i < of; ++i) v[static_cast<size_t>(i)] = true;
        return v;
    }
};

TEST_F(MapPositionTest, TheMapScrollsToTheFurthestCompletedMarker) {
    // The map moves left by the marker's own offset: level 3 at 20 gives -20 and level 12 at 110
    // gives -110. From level 13 on the tenth marker at 90 is used instead, with 0.1 added, giving
    // -89.9.
    const struct {
        std::vector<bool> enabled;
        float x;  // the map's x afterwards
        const char* last;
    } cases[] = {
        {FirstOn(1), 0.f, "Level1"},  // level 1: the map stays
        {FirstOn(3), -20.f, "Level3"},
        {FirstOn(12), -110.f, "Level12"},
        // The last world's levels show the map from the tenth marker.
        {FirstOn(13), 0.1f - 90.f, "Level13"},
        {FirstOn(15), 0.1f - 90.f, "Level15"},
        // Only the leading run counts.
        {{true, true, false, true, true}, -10.f, "Level2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        SetMapPosition* p = BuildMarkers(c.enabled);
        // The name is read through this reference on the next line, so an empty one must stop the
        // test.
        ASSERT_TRUE(p->m_LastLevelCompleted);
        EXPECT_EQ(p->m_LastLevelCompleted->name, c.last);
        EXPECT_NEAR(p->transform().position().x, c.x, 1e-4f);
        EXPECT_EQ(p->transform().position().y, 2.f) << "only x changes";
        EXPECT_EQ(p->transform().position().z, 5.f);
        rt::Destroy(&p->gameObject());
        engine.Step();
    }
}

TEST_F(MapPositionTest, MarkersThatBreakItsExpectationsLeaveTheMapWithALogLine) {
    rt::LogCapture log;
    // The second marker is enabled, but the run of completed levels has to start at the first, so
    // nothing is found and the map stays.
    SetMapPosition* none = BuildMarkers({false, true});
    EXPECT_FALSE(none->m_LastLevelCompleted);
    EXPECT_EQ(none->transform().position().x, 0.f);
    EXPECT_TRUE(log.Contains("the first marker has no enabled collider"));
    rt::Destroy(&none->gameObject());
    engine.Step();
    // Level 13 reached with fewer than ten markers in the list.
    auto* map = rt::GameObject::Create("Map");
    map->SetActive(false);
    auto* shortList = map->AddComponent<SetMapPosition>();
    // Built by hand because BuildMarkers names markers by position. Here the ninth is called
    // "Level13", so the last world is reached by name while the tenth marker it would scroll to
    // does not exist.
    for (int i = 0; i < 9; ++i) {
        auto* marker = rt::GameObject::Create(i < 8 ? "Level" + std::to_string(i + 1) : "Level13", &map->transform());
        marker->transform().SetLocalPosition({10.f * static_cast<float>(i), 0.f, 0.f});
        marker->AddComponent<rt::BoxCollider>();
        shortList->m_Levels.emplace_back(marker);
    }
    map->SetActive(true);
    engine.Step();
    EXPECT_TRUE(log.Contains("fewer than ten markers"));
    EXPECT_EQ(map->transform().position().x, 0.f);
}

TEST_F(MapPositionTest, MarkersAreEnabledOnceTheirLevelIsCompleted) {
    rt::Prefs::SetInt("Level2", 1);
    rt::Prefs::SetInt("Level3", 1);
    // Level 5 being unlocked marks level 4 as done, but level 3 is not, because level 4's own flag
    // is missing.
    rt::Prefs::SetInt("Level5", 1);  // a gap at 4
    auto* map = rt::GameObject::Create("Map");
    map->SetActive(false);
    std::vector<rt::BoxCollider*> colliders;
    for (int level = 1; level <= 16; ++level) {
        auto* marker = rt::GameObject::Create("Level" + std::to_string(level), &map->transform());
        colliders.push_back(marker->AddComponent<rt::BoxCollider>());
        marker->AddComponent<MapMarker>()->m_Level = level;
    }
    map->SetActive(true);
    // No Step comes before this: the colliders have to be right as soon as the map is activated.
    std::vector<int> on;
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->enabled()) on.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(on, (std::vector<int>{1, 2, 4})) << "level L counts as done once level L + 1 is unlocked";
    // Level 16 has no next level whose flag could mark it done, so finishing the story takes that
    // part.
    rt::Prefs::SetInt("StoryModeCompleted", 1);
    EXPECT_TRUE(MapMarker::LevelCompleted(16));
}

TEST_F(MapPositionTest, DragAndWheelScrollTheMapWithinItsBoundsButNotFromAButton) {
    auto* camera = rt::GameObject::Create("MainCamera");
    camera->tag = "MainCamera";
    // The camera is 30 units in front of the map at z = 0; the same 30 is the depth used to turn
    // screen points into world points below.
    camera->transform().SetPosition({0.f, 0.f, -30.f});
    camera->AddComponent<rt::Camera>();
    auto* map = rt::GameObject::Create("Map");
    map->SetActive(false);
    auto* scroll = map->AddComponent<MapScroll>();
    // The map may move between -100 and 0 and starts at the right-hand bound, so the first drag
    // has to go left.
    scroll->minX = -100.f;
    scroll->maxX = 0.f;
    scroll->wheelStep = 5.f;
    map->SetActive(true);
    // A button in the screen's middle.
    auto* canvas = rt::GameObject::Create("UI");
    canvas->AddComponent<rt::Canvas>();
    auto* go = rt::GameObject::Create("Button", &canvas->transform());
    auto* r = go->AddComponent<rt::RectTransform>();
    // The button covers 100 units to each side of the middle, so the first drag, along y = 200,
    // passes below it.
    r->sizeDelta = {200.f, 200.f};
    go->AddComponent<rt::Image>();
    go->AddComponent<rt::Button>();
    engine.Step();

    // Presses at the start point for one frame, moves in four equal parts with a frame for each,
    // then releases. From 1000 to 680 the pointer stops at 920, 840, 760 and 680.
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        rt::Input::SetMousePosition(from);
        rt::Input::SetMouseButton(0, true);
        engine.Step();
        for (int i = 1; i <= 4; ++i) {
            rt::Input::SetMousePosition(from + (to - from) * (static_cast<float>(i) / 4.f));
            engine.Step();
        }
        rt::Input::SetMouseButton(0, false);
        engine.Step();
    };
    EXPECT_EQ(map->transform().position().x, 0.f);
    // Dragging to the left by a quarter of the screen carries the map the same way, as far as the
    // pointer went at the map's depth.
    drag({1000.f, 200.f}, {680.f, 200.f});
    const float moved = map->transform().position().x;
    // The distance is worked out through the camera and not written as a number, so it follows the
    // camera's view and the screen size.
    const float expected = rt::Camera::main()->ScreenToWorldPoint({680.f, 200.f, 30.f}).x -
                           rt::Camera::main()->ScreenToWorldPoint({1000.f, 200.f, 30.f}).x;
    EXPECT_NEAR(moved, expected, 0.05f);
    // Without this the comparison above would also pass if both distances were close to zero.
    EXPECT_LT(moved, -5.f);
    // A drag that starts on the button leaves the map.
    drag({640.f, 360.f}, {300.f, 360.f});
    // Exact equality, as a drag begun on the button may not move the map even slightly.
    EXPECT_EQ(map->transform().position().x, moved);
    // The wheel: a notch away from the player shows later levels (the map moves left).
    rt::Input::AddMouseScroll({0.f, 2.f});
    engine.Step();
    // Two notches at a step of 5 move the map by 10.
    EXPECT_NEAR(map->transform().position().x, moved - 10.f, 1e-4f);
    // Held at the bounds either way.
    rt::Input::AddMouseScroll({0.f, 100.f});
    engine.Step();
    // 100 notches would carry it 500 units, far beyond the range, so it must stop exactly at the
    // bound.
    EXPECT_EQ(map->transform().position().x, -100.f);
    rt::Input::AddMouseScroll({0.f, -100.f});
    engine.Step();
    EXPECT_EQ(map->transform().position().x, 0.f);
}

}  // namespace
