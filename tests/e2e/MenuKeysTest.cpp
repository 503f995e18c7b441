// The menus of the game's flow worked by keys, in the real content: the first arrow shows the focus
// on the scene's first control, Return clicks the focused one and Escape leaves as the scene's own
// back button does.
#include "levels/Loading.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/MenuPanel.h"

#include <gtest/gtest.h>

namespace {

class MenuKeysTest : public ::testing::Test {
protected:
    MenuKeysTest() {
        rt::Prefs::Install(store.get());
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    ~MenuKeysTest() override {
        rt::Prefs::Install(nullptr);
        Loading::m_DestinationLevel.clear();  // the main menu's flow sets it
    }
    void Key(rt::Key k) {
        rt::Input::SetKey(k, true);
        engine.Step();
        rt::Input::SetKey(k, false);
        engine.Step();
    }
    std::string Focused() const {
        rt::MenuPanel* top = rt::MenuPanel::Top();
        return top && top->focusShown() ? top->focused()->gameObject().name : "(none)";
    }
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
};

TEST_F(MenuKeysTest, TheMapTheShopAndTheMainMenusCreditsAnswerTheKeys) {
    const struct {
        const char* scene;
        const char* first;  // focused by the first arrow; empty: any control
        const char* escapeTo;
    } menus[] = {{"StoryMenu", "L1", "MainMenu"}, {"Shop", "", "MainMenu"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.scene);
        ASSERT_TRUE(engine.LoadSceneNow(m.scene));
        engine.StepFrames(60);
        Key(rt::Key::DownArrow);
        EXPECT_NE(Focused(), "(none)");
        if (*m.first) {
            EXPECT_EQ(Focused(), m.first);
        }
        Key(rt::Key::Escape);
        engine.StepFrames(90);
        EXPECT_EQ(engine.activeSceneName(), m.escapeTo);
    }

    // The credits come over the main menu by Return and go by Escape, the menu keeping the keys.
    engine.StepFrames(30);
    for (int i = 0; i < 6; ++i) Key(rt::Key::DownArrow);
    ASSERT_EQ(Focused(), "Credits");
    Key(rt::Key::Return);
    rt::GameObject* credits = rt::GameObject::Find("Menu/CreditsPanel");
    ASSERT_TRUE(credits && credits->activeInHierarchy());
    EXPECT_EQ(rt::MenuPanel::Top()->gameObject().name, "CreditsPanel");
    Key(rt::Key::Escape);
    EXPECT_FALSE(credits->activeInHierarchy());
    EXPECT_EQ(rt::MenuPanel::Top()->gameObject().name, "Menu");
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

}  // namespace
