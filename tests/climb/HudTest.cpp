// The HUD: life icons from the stored lives, the potion's price and how it is paid, the read-outs,
// banking the run, the potion button and the endless mode's height achievements.
#include "climb/HeightTracker.h"
#include "climb/PotionButton.h"
#include "economy/Bank.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "support/KilledAtFirstCommit.h"
#include "support/PlayRig.h"

#include <filesystem>
#include <limits>
#include <string>

namespace {

using playtest::PlayTest;

// A test builds the rig, adds the HUD and steps once. That first step starts the run and clears
// the run's coins, so coins meant for a test are set after it.
class HudTest : public PlayTest {
protected:
    // Takes each icon's own switch, in the order of hud->lives, so an inactive parent would not
    // show here.
    std::vector<bool> IconsShown() const {
        std::vector<bool> out;
        for (const auto& icon : hud->lives) out.push_back(icon->activeSelf());
        return out;
    }
    // The default of -1 tells a price that was never stored from a real one.
    static int StoredPrice() { return rt::Prefs::GetInt(ConstStrings::AscendPotionPrice, -1); }
    static float Wallet() { return Bank::Instance().GetWalletMoney(); }
};

TEST_F(HudTest, LifeIconsFollowTheStoredLives) {
    const struct {
        int lives;
        std::vector<bool> shown;
    } cases[] = {
        {-1, {false, false, false}},  // nothing stored: no lives
        {0, {false, false, false}},  {1, {true, false, false}}, {2, {true, true, false}},
        {3, {true, true, true}},     {5, {true, true, true}},  // more than three: read as three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        rt::Prefs::DeleteAll();
        // Clears the rig of the case before. The loop walks the engine's own list, so it relies on
        // Destroy leaving that list alone until the step, which then removes the objects before a
        // new rig is built.
        for (const auto& o : engine.objects()) rt::Destroy(o.get());
        engine.Step();
        BuildRig(c.lives);
        AddHud();
        engine.Step();
        EXPECT_EQ(IconsShown(), c.shown);
    }
}

TEST_F(HudTest, AReviveRemovesTheTopIconWithItsClip) {
    BuildRig(2);
    AddHud();
    engine.Step();
    ASSERT_EQ(IconsShown(), (std::vector<bool>{true, true, false}));
    player->Die();
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 1);
    // With two lives the top icon has index 1, as the list counts from zero. The revive stores the
    // lower count at once, while the icon stays until its clip is over.
    auto* anim = hud->lives[1]->GetComponent<rt::Animation>();
    EXPECT_TRUE(anim->IsPlaying("Life"));
    // 15 frames are a quarter of a second, the middle of the clip; the 30 after them bring it to
    // 0.75 s, well past the end.
    engine.StepFrames(15);
    EXPECT_TRUE(hud->lives[1]->activeSelf()) << "shown while its half-second clip plays";
    engine.StepFrames(30);
    EXPECT_EQ(IconsShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(HudTest, RemovingALifeWithoutAnIconHidesNothing) {
    BuildRig(3);
    AddHud();
    ListenForSounds();
    engine.Step();
    rt::LogCapture log;
    // Ids count from 1, unlike the list's indices, so 0 is as much out of range as 4, 7 and -1.
    // Each call still plays the sound, hence four of them.
    for (int id : {4, 0, -1, 7}) hud->RemoveLife(id);
    engine.StepFrames(60);
    EXPECT_EQ(IconsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(log.Contains("No life icon 4"));
    EXPECT_EQ(SoundsPlayed(log, "LoseLife"), 4) << "the sound still plays";
    // Stored lives above three are read as three: the revive takes the third icon.
    rt::Prefs::SetInt(ConstStrings::Life, 5);
    player->Die();
    engine.StepFrames(60);
    EXPECT_EQ(IconsShown(), (std::vector<bool>{true, true, false}));
    // The stored 5 is cut to 3 before the life is taken, which leaves 2 and not 4.
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 2);
}

TEST_F(HudTest, ARunBeginsWithNoCoinsAndPriceFiveOnceAPriceIsStored) {
    BuildRig();
    ClimbTo(7.f);
    // Leftovers of an earlier run, set before the HUD exists so that its start has something to
    // clear. The wallet is the one of the three that must survive.
    CoinTracker::NumCoins = 30.f;
    rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, 3125);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 250.f);
    AddHud();
    engine.Step();
    EXPECT_EQ(CoinTracker::NumCoins, 0.f);
    EXPECT_EQ(StoredPrice(), 5);
    EXPECT_EQ(hud->potionPrice->text, "5");
    EXPECT_EQ(hud->coinDisplay->text, "250");
    // The avatar's height when the run starts. Later heights are measured from it, so a climb that
    // begins at 7 counts from 0.
    EXPECT_EQ(InGameInterfaceManager::firstPosition, 7.f);
    // Never stored: the start price is stored on first asking.
    rt::Prefs::DeleteAll();
    hud->startPrice = 9;
    hud->UpdatePotionPrice();
    // Raising does nothing while no price is stored; only GetPotionPrice writes the start price.
    // The order of the two calls therefore matters: asked first, the price would be there to
    // raise.
    EXPECT_EQ(StoredPrice(), -1) << "no price to raise yet";
    EXPECT_EQ(hud->GetPotionPrice(), 9);
    EXPECT_EQ(StoredPrice(), 9);
}

TEST_F(HudTest, PotionPriceSequence) {
    BuildRig();
    AddHud();
    engine.Step();
    rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, 5);
    std::vector<int> prices{hud->GetPotionPrice()};
    for (int i = 0; i < 9; ++i) {
        hud->UpdatePotionPrice();
        prices.push_back(hud->GetPotionPrice());
    }
    // The first two steps multiply by 25 (5, 125, 3125), the later ones double, and 100000 is the
    // ceiling, where the price stays.
    EXPECT_EQ(prices, (std::vector<int>{5, 125, 3125, 6250, 12500, 25000, 50000, 100000, 100000, 100000}));
    EXPECT_EQ(hud->potionPrice->text, "100000");
    // Prices off the usual path. 7 becomes 14, so the factor of 25 does not apply to just any
    // small price. 50001 doubled is 100002 and is cut to the ceiling. Twice 2000000000 does not
    // fit in a 32-bit int, so the ceiling has to take effect without that product overflowing.
    const struct {
        int from, to;
    } edges[] = {{51200, 100000}, {99999, 100000}, {50001, 100000}, {7, 14}, {2000000000, 100000}};
    for (const auto& e : edges) {
        rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, e.from);
        hud->UpdatePotionPrice();
        EXPECT_EQ(StoredPrice(), e.to) << e.from;
    }
}

TEST_F(HudTest, APotionIsPaidFromTheRunsCoinsFirstThenTheWallet) {
    BuildRig();
    AddHud();
    ListenForSounds();
    engine.Step();
    // In the first case the run gives its 3 coins and the wallet the missing 2, so 100 becomes 98.
    // In the second the run covers all 125 and the wallet keeps its 40. A sum equal to the price
    // is enough; 2 + 2 against 5, or 3124 against 3125, is refused, and then neither purse nor
    // price changes.
    const struct {
        float run, wallet;
        int price;
        bool bought;
        float runAfter, walletAfter;
        int priceAfter;
    } cases[] = {
        {3.f, 100.f, 5, true, 0.f, 98.f, 125},         {200.f, 40.f, 125, true, 75.f, 40.f, 3125},
        {125.f, 0.f, 125, true, 0.f, 0.f, 3125},       {2.f, 2.f, 5, false, 2.f, 2.f, 5},
        {0.f, 3124.f, 3125, false, 0.f, 3124.f, 3125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        rt::LogCapture log;
        engine.StepFrames(61);  // the refusal sound is spaced a second apart
        CoinTracker::NumCoins = c.run;
        Bank::Instance().SetWalletMoney(c.wallet);
        rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, c.price);
        EXPECT_EQ(hud->BuyPotion(), c.bought);
        EXPECT_EQ(CoinTracker::NumCoins, c.runAfter);
        EXPECT_EQ(Wallet(), c.walletAfter);
        EXPECT_EQ(StoredPrice(), c.priceAfter);
        EXPECT_EQ(SoundsPlayed(log, "Death"), c.bought ? 0 : 1) << "the refusal sound";
    }
}

TEST_F(HudTest, ReadOutsAndBankingTheRun) {
    // The avatar starts at 2, so a position of 14.25 is a height of 12.25 and 32 is a height of
    // 30.
    BuildRig(0, {0.f, 2.f, -12.f});
    AddHud();
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 100.f);
    rt::Prefs::SetFloat(ConstStrings::InGameCollectedCoins, 20.f);
    engine.Step();
    hud->GetCoin(10.f);
    hud->GetCoin(2.5f);
    ClimbTo(14.25f);
    EXPECT_EQ(hud->inGameCoinsDisplay->text, "12.5");
    // 12.25 is exact in binary, a true tie. Formatting with printf's "%.1f" would usually round it
    // to the even digit and give 12.2.
    EXPECT_EQ(hud->heighDisplay->text, "12.3") << "one decimal, the half rounded up";
    ClimbTo(32.f);
    EXPECT_EQ(hud->heighDisplay->text, "30.0");
    EXPECT_EQ(hud->height, 30.f);

    // The argument is the share that is lost: 12.5 less a fifth is 10. The result is cut to whole
    // coins, so 7 less a fifth, 5.6, leaves 5.
    hud->ReduceCoinCollectedInGame(0.2f);  // 12.5 -> 10
    EXPECT_EQ(CoinTracker::NumCoins, 10.f);
    CoinTracker::NumCoins = 7.f;
    hud->ReduceCoinCollectedInGame(0.2f);
    EXPECT_EQ(CoinTracker::NumCoins, 5.f) << "5.6 truncated";

    // The 5 coins left are added to both stored sums: 100 + 5 in the wallet and 20 + 5 in the
    // tally.
    hud->AddCoinsToWallet();
    EXPECT_EQ(Wallet(), 105.f);
    EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 25.f);
    EXPECT_EQ(CoinTracker::NumCoins, 5.f) << "not cleared";
    // This count holds everything picked up, 10 + 2.5. Neither the two reductions nor the direct
    // change of NumCoins touched it.
    EXPECT_EQ(hud->coins, 12.5f);
    // Coins picked up after banking no longer reach the label: the HUD has let go of it, so the
    // test finds it by its object's name, and it still reads 0.
    hud->GetCoin(10.f);
    engine.Step();
    EXPECT_EQ(hud->inGameCoinsDisplay.get(), nullptr) << "the run-coin label is left alone";
    EXPECT_EQ(rt::GameObject::Find("RunCoins")->GetComponent<rt::Text>()->text, "0");
    EXPECT_EQ(hud->coinDisplay->text, "105");

    auto* label = Label("Height");
    AddConfigured<HeightTracker>(&label->gameObject(), [&](HeightTracker& t) { t.m_Manager = hud; });
    engine.Step();
    EXPECT_EQ(label->text, "30.0 ft");
}

// Banking a run's 50 coins into whatever the wallet holds, sound or not, gives a sound wallet.
TEST_F(HudTest, WalletAndTallyStayWithinTheLimit) {
    BuildRig();
    AddHud();
    engine.Step();
    // 9999990 + 50 would pass the limit and is cut to 9999999, a whole number a float holds
    // exactly. Infinity ends at the limit too. A NaN or a negative wallet counts as empty, so just
    // the 50 banked coins remain.
    const struct {
        float stored, wallet;
    } cases[] = {
        {9999990.f, 9999999.f},
        {std::numeric_limits<float>::quiet_NaN(), 50.f},
        {std::numeric_limits<float>::infinity(), 9999999.f},
        {-3e38f, 50.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Also removes the tally of the case before; otherwise it would grow by 50 each time
        // instead of reading 50.
        rt::Prefs::DeleteAll();
        // Written straight to the prefs, past the Bank, so that the unsound value really is what
        // banking finds.
        rt::Prefs::SetFloat(ConstStrings::WalletMoney, c.stored);
        CoinTracker::NumCoins = 50.f;
        hud->AddCoinsToWallet();
        EXPECT_EQ(Wallet(), c.wallet);
        // The stored value is checked besides the Bank's answer: limiting the number only when it
        // is read would leave the bad one in the prefs.
        EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::WalletMoney), c.wallet);
        EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), 50.f);
    }
}

// Banking the run saves the wallet and the tally in one commit, and a potion's payment goes with the
// next price: a process killed right after its first commit has saved all of either.
TEST_F(HudTest, BankingTheRunAndBuyingAPotionAreEachSavedAsOneCommit) {
    BuildRig();
    AddHud();
    engine.Step();
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quendral-hud-" + std::to_string(getpid())) / "prefs.db";
    // Starts from an empty folder and writes the three values through a store of its own. That
    // store is closed when the lambda returns, before the code under test works on the file.
    auto startWith = [&](float wallet, float tally, int price) {
        std::filesystem::remove_all(file.parent_path());
        rt::PrefStore disk(file);
        disk.SetFloat(ConstStrings::WalletMoney, wallet);
        disk.SetFloat(ConstStrings::InGameCollectedCoins, tally);
        disk.SetInt(ConstStrings::AscendPotionPrice, price);
    };

    startWith(100.f, 40.f, 5);
    CoinTracker::NumCoins = 40.f;
    EXPECT_TRUE(KilledAtFirstCommit(file, [&](rt::PrefStore&) { hud->AddCoinsToWallet(); }));
    {
        // Opened anew, so the values come from the file and not from memory. Were the two sums
        // saved in separate commits, one would still be old here, for example a wallet of 140
        // beside a tally of 40. The braces close the store before the folder is removed again.
        rt::PrefStore disk(file);
        EXPECT_EQ(disk.GetFloat(ConstStrings::WalletMoney), 140.f);
        EXPECT_EQ(disk.GetFloat(ConstStrings::InGameCollectedCoins), 80.f);
    }

    startWith(100.f, 0.f, 5);
    CoinTracker::NumCoins = 3.f;
    EXPECT_TRUE(KilledAtFirstCommit(file, [&](rt::PrefStore&) { hud->BuyPotion(); }));
    {
        rt::PrefStore disk(file);
        // The 3 run coins go first and the wallet pays 2. A payment saved without its price would
        // show 98 beside a price of 5, and the next potion would be sold at the old price.
        EXPECT_EQ(disk.GetFloat(ConstStrings::WalletMoney), 98.f);
        EXPECT_EQ(disk.GetInt(ConstStrings::AscendPotionPrice), 125);
    }
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(HudTest, HeightAchievementsOnlyInTheEndlessScenes) {
    // 299 and 300 mark the edge: 300 itself counts. A higher climb reports the lower achievements
    // too, and Level_1 climbs highest of all without reporting any.
    const struct {
        const char* scene;
        float climb;
        std::vector<std::string> reported;
    } cases[] = {
        {"Endless", 299.f, {}},
        {"Endless", 300.f, {"8"}},
        {"Endless_Harder", 850.f, {"8", "9"}},
        {"Endless", 9000.f, {"8", "9", "12"}},
        {"Level_1", 9500.f, {}},
    };
    SetScenes();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.climb));
        ASSERT_TRUE(engine.LoadSceneNow(c.scene));
        BuildRig(0, {0.f, 10.f, -12.f});
        AddHud();
        rt::LogCapture log;
        engine.Step();
        // The run starts at 10, so the climb is added to that; an absolute height of 300 would be
        // a climb of only 290.
        ClimbTo(10.f + c.climb);
        engine.StepFrames(3);
        std::vector<std::string> reported;
        // The search text ends in a space, so that id 8 is not found inside a longer id beginning
        // with 8.
        for (const char* id : {"8", "9", "12"})
            if (log.Contains("Achievement " + std::string(id) + " ")) reported.push_back(id);
        EXPECT_EQ(reported, c.reported);
        EXPECT_FALSE(rt::Prefs::HasKey(ConstStrings::AchievementThreeHundredFeet)) << "nothing is stored";
    }
}

class PotionButtonTest : public HudTest {
protected:
    // Returns without a step, so the run starts in the test's own first step, and coins set before
    // that step are lost.
    void SetUp() override {
        BuildRig();
        AddHud();
        ListenForSounds();
        auto* go = rt::GameObject::Create("PotionButton");
        button = AddConfigured<PotionButton>(go, [&](PotionButton& b) {
            b.theAscendButton = go->AddComponent<rt::Button>();
            b.ascendBackground = rt::GameObject::Create("Bg", &go->transform())->AddComponent<rt::Image>();
            b.ascendIcon = rt::GameObject::Create("Icon", &go->transform())->AddComponent<rt::Image>();
            b.priceLabel = Label("Price", go);
            b.PotionSound = "Potion";
            b._tutorialArrow = rt::GameObject::Create("Arrow");
        });
        rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, 5);
    }
    // Down for one frame and up for the next, so that each call is a new press and not a key still
    // held from the last one.
    void PressS() {
        rt::Input::SetKey(rt::Key::S, true);
        engine.Step();
        rt::Input::SetKey(rt::Key::S, false);
        engine.Step();
    }
    // The tint is a grey, so one channel is enough: 0.5 when the potion is out of reach, 1 when it
    // can be bought.
    float Grey() const { return button->ascendIcon->color.r; }

    PotionButton* button = nullptr;
};

TEST_F(PotionButtonTest, GreyedWithoutTheMoneyAndARefusedClickChangesNothing) {
    engine.Step();
    EXPECT_TRUE(button->m_IsDisabled);
    EXPECT_FALSE(button->theAscendButton->interactable);
    EXPECT_EQ(Grey(), 0.5f);
    EXPECT_EQ(button->ascendBackground->color, (rt::Color{0.5f, 0.5f, 0.5f, 1.f}));
    rt::LogCapture log;
    // Calls the handler directly, past the button's interactable switch, so OnClick has to refuse
    // by itself.
    button->OnClick();
    EXPECT_EQ(SoundsPlayed(log, "Death"), 1) << "the refusal sound";
    EXPECT_EQ(SoundsPlayed(log, "Potion"), 0);
    EXPECT_FALSE(player->IsGoingUp);
    EXPECT_EQ(StoredPrice(), 5);
    EXPECT_TRUE(button->_tutorialArrow->activeSelf());

    // Exactly the price. The click spends all of it, and the next price, 125, greys the button
    // again in the following frame.
    CoinTracker::NumCoins = 5.f;
    engine.Step();
    EXPECT_FALSE(button->m_IsDisabled);
    EXPECT_TRUE(button->theAscendButton->interactable);
    EXPECT_EQ(Grey(), 1.f);
    button->OnClick();
    EXPECT_TRUE(player->IsGoingUp) << "the potion flight";
    EXPECT_EQ(SoundsPlayed(log, "Potion"), 1);
    EXPECT_FALSE(button->_tutorialArrow->activeSelf());
    EXPECT_EQ(StoredPrice(), 125);
    engine.Step();
    EXPECT_EQ(Grey(), 0.5f) << "125 is out of reach";
}

TEST_F(PotionButtonTest, TheKeyWorksOnlyWhenTheAvatarCanDrink) {
    CoinTracker::NumCoins = 1000.f;
    engine.Step();
    // Set again because the first step started the run and cleared the coins.
    CoinTracker::NumCoins = 1000.f;
    const struct {
        const char* state;
        std::function<void(PlayerEntity&)> set;
        bool drinks;
    } cases[] = {
        {"paused", [](PlayerEntity&) { Pause::m_IsPaused = true; }, false},
        {"flying", [](PlayerEntity& p) { p.IsGoingUp = true; }, false},
        {"dead", [](PlayerEntity& p) { p.m_IsDead = true; }, false},
        {"reviving", [](PlayerEntity& p) { p.m_IsReviving = true; }, false},
        {"put away by the win screen", [](PlayerEntity& p) { p.gameObject().SetActive(false); }, false},
        {"free", [](PlayerEntity&) {}, true},
    };
    // "free" has to stay last: it is the case that spends, and the blocked ones before it expect
    // the full 1000. The price is reset for each case and the states are undone at the end, so no
    // case inherits a block from another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        rt::Prefs::SetInt(ConstStrings::AscendPotionPrice, 5);
        c.set(*player);
        PressS();
        EXPECT_EQ(StoredPrice(), c.drinks ? 125 : 5);
        EXPECT_EQ(CoinTracker::NumCoins, c.drinks ? 995.f : 1000.f);
        // In the flying case the flag is true because the case set it, not because a potion was
        // drunk; price and coins prove that none was.
        EXPECT_EQ(player->IsGoingUp, c.drinks || std::string(c.state) == "flying");
        Pause::m_IsPaused = false;
        player->IsGoingUp = player->m_IsDead = player->m_IsReviving = false;
        player->gameObject().SetActive(true);
    }
}

// A level won during the run ends the climb: the height holds and no potion is sold. A win left
// over from a scene before (a dragon's death sets the flag, and only a roof clears it) is not this
// run's.
TEST_F(PotionButtonTest, AWinDuringTheRunEndsTheClimbButOneLeftFromBeforeDoesNot) {
    // Set before the first step, so the run begins with the flag already up and treats it as an
    // old win.
    LevelEndTrigger::LevelComplete = true;
    engine.Step();
    CoinTracker::NumCoins = 1000.f;
    ClimbTo(10.f);
    engine.Step();
    EXPECT_EQ(hud->height, 10.f);
    PressS();
    EXPECT_TRUE(player->IsGoingUp) << "drinks under an old win";
    // Ends the flight, as an avatar going up cannot drink and the last check needs the flag to be
    // down.
    player->SetPotionActive(false);

    LevelEndTrigger::LevelComplete = false;  // as a roof starts
    ClimbTo(15.f);
    // A frame with the flag down is needed here. Without it the flag would be up in every frame
    // the HUD sees, and the new win would look like the old one.
    engine.Step();
    LevelEndTrigger::LevelComplete = true;  // and is reached
    engine.Step();
    EXPECT_EQ(hud->height, 15.f) << "the height at which the level was won";
    ClimbTo(19.f);
    engine.Step();
    EXPECT_EQ(hud->height, 15.f) << "bounces on the roof add nothing";
    PressS();
    EXPECT_FALSE(player->IsGoingUp) << "no potion once the level is won";
    // One potion at 5 was paid for, under the old win; the press after the new win cost nothing.
    EXPECT_EQ(CoinTracker::NumCoins, 995.f);
}

}  // namespace
