// The menu's outward prompts and buttons: the one-time share invitation, the rating prompt's
// conditions and answers, the address and game-centre buttons, the hooks of services this device
// lacks (which say so), and the achievements screen.
#include "social/Achievement.h"
#include "social/AchievementList.h"
#include "social/FacebookLogin.h"
#include "social/FacebookLogout.h"
#include "social/OnClickReport.h"
#include "social/OpenGameCenter.h"
#include "social/OpenGooglePlayServiceAchievements.h"
#include "social/OpenGooglePlayServiceLeaderboards.h"
#include "social/OpenURLBtn.h"
#include "social/PleaseRate.h"
#include "social/ServiceNotice.h"
#include "social/ShareOnFacebookPopUp.h"
#include "social/UploadHeightScore.h"

#include "climb/InGameInterfaceManager.h"
#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/net/Url.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the menu's social components in a running engine and checks what they show, store, log
// and try to open. Addresses go to a handler that records them in a list, and preferences live in
// an in-memory store, so both can be inspected afterwards. Prompts depend on stored counters and
// on elapsed time, so the tests preset the counters, place the component and then step the engine
// past its delay. Launch counting, time scale and the installed store are shared beyond one test
// and are reset around it.
class SocialPromptsTest : public ::testing::Test {
protected:
    SocialPromptsTest() {
        rt::Prefs::Install(store.get());
        rt::Url::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // This flag is static and outlives the test. Left set by an earlier one, it would keep the
        // next prompt from counting its launch.
        PleaseRate::m_LaunchCounted = false;
    }
    ~SocialPromptsTest() override {
        // One test sets the scale to zero; without this reset, timed waits in later tests could
        // stand still.
        rt::Time::SetTimeScale(1.f);
        PleaseRate::m_LaunchCounted = false;
        // The destructor body runs before the members are destroyed, so the store is uninstalled
        // while it still exists.
        rt::Prefs::Install(nullptr);
    }

    static rt::GameObject* Panel(const std::string& name, bool active = false) {
        auto* o = rt::GameObject::Create(name);
        o->SetActive(active);
        return o;
    }
    // A menu's run of the invitation: a new scene each time.
    ShareOnFacebookPopUp* Invitation(rt::GameObject* popUp, rt::GameObject* credits = nullptr) {
        auto* go = rt::GameObject::Create("Menu");
        // The object stays inactive while the fields are filled in, so the component first becomes
        // active with its pop-up and credits panel already set.
        go->SetActive(false);
        auto* c = go->AddComponent<ShareOnFacebookPopUp>();
        c->m_FacebookPopUp = popUp;
        c->m_Credits = credits;
        go->SetActive(true);
        return c;
    }
    // Builds an inactive panel with a text child, which is where the notice's message is read back
    // from. The child is in place before the component is added.
    ServiceNotice* Notice() {
        auto* go = Panel("Notice");
        rt::GameObject::Create("Text", &go->transform())->AddComponent<rt::Text>();
        return go->AddComponent<ServiceNotice>();
    }
    static std::string NoticeText(ServiceNotice* n) { return n->gameObject().GetComponentInChildren<rt::Text>()->text; }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    std::vector<std::string> opened;
};

TEST_F(SocialPromptsTest, TheShareInvitationWaitsForTheSecondVisitAndShowsOnce) {
    auto* popUp = Panel("SharePopUp", true);
    auto* first = Invitation(popUp);
    engine.Step();
    EXPECT_FALSE(popUp->activeSelf()) << "hidden at the start";
    // Twice the 2.5 second wait, so a first visit that started the timer would be caught.
    engine.StepSeconds(5.f);
    EXPECT_FALSE(popUp->activeSelf()) << "never on the first visit";
    EXPECT_EQ(rt::Prefs::GetInt(ShareOnFacebookPopUp::kKey), 1);
    // Removes this visit's component, so the next one works on the pop-up alone.
    rt::Destroy(&first->gameObject());

    auto* second = Invitation(popUp);
    // The two steps bracket the 2.5 second wait: 2.4 seconds is still short of it, and a further
    // 0.2 makes 2.6.
    engine.StepSeconds(2.4f);
    EXPECT_FALSE(popUp->activeSelf());
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(popUp->activeSelf()) << "2.5 seconds into the second visit";
    EXPECT_EQ(rt::Prefs::GetInt(ShareOnFacebookPopUp::kKey), 2);
    rt::Destroy(&second->gameObject());

    // The pop-up is still showing from the second visit, so the third must both hide it at the
    // start and leave it hidden.
    Invitation(popUp);
    engine.StepSeconds(5.f);
    EXPECT_FALSE(popUp->activeSelf()) << "never again";
}

TEST_F(SocialPromptsTest, AnOpenPanelPutsTheInvitationOffToALaterVisit) {
    // A stored 1 means the first visit is over, so this visit would otherwise show the invitation.
    rt::Prefs::SetInt(ShareOnFacebookPopUp::kKey, 1);
    auto* popUp = Panel("SharePopUp");
    auto* credits = Panel("Credits", true);
    auto* visit = Invitation(popUp, credits);
    engine.StepSeconds(3.f);
    EXPECT_FALSE(popUp->activeSelf());
    // The count stays at 1 while the credits are open. Had it moved to 2, the later visit would
    // find the invitation already used up.
    EXPECT_EQ(rt::Prefs::GetInt(ShareOnFacebookPopUp::kKey), 1);
    rt::Destroy(&visit->gameObject());
    credits->SetActive(false);
    Invitation(popUp, credits);
    engine.StepSeconds(3.f);
    EXPECT_TRUE(popUp->activeSelf());
    // A paused menu holds the wait: game time.
    rt::Prefs::SetInt(ShareOnFacebookPopUp::kKey, 1);
    popUp->SetActive(false);
    // With the scale at zero, four stepped seconds add no game time, so the wait never ends.
    rt::Time::SetTimeScale(0.f);
    Invitation(popUp);
    engine.StepSeconds(4.f);
    EXPECT_FALSE(popUp->activeSelf());
}

// Adds the rating prompt's set-up to the shared fixture. Preferences must be written before the
// prompt is placed, since it reads its counters once it is running.
class RatePromptTest : public SocialPromptsTest {
protected:
    PleaseRate* Place() {
        auto* go = rt::GameObject::Create("Prompts");
        go->SetActive(false);
        auto* c = go->AddComponent<PleaseRate>();
        // The panel starts visible, so finding it hidden after the first step shows that the
        // component hid it.
        prompt = Panel("RatePrompt", true);
        c->m_Prompt = prompt;
        c->m_TitleLabel = rt::GameObject::Create("Title")->AddComponent<rt::Text>();
        c->m_MessageLabel = rt::GameObject::Create("Message")->AddComponent<rt::Text>();
        c->m_RateURL = "https://quendral.example/rate";
        // The tests step 1.1 seconds, just past this delay.
        c->m_Delay = 1.f;
        go->SetActive(true);
        return c;
    }
    // Gives a clock time as text, in seconds since the epoch, the form in which the last prompt is
    // stored. A negative argument gives a time in the future: -99999 lies almost 28 hours ahead.
    static std::string SecondsAgo(long long seconds) {
        using namespace std::chrono;
        return std::to_string(duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count() - seconds);
    }
    // Points at the panel of the latest placement; placing again replaces it.
    rt::GameObject* prompt = nullptr;
};

TEST_F(RatePromptTest, ShownAfterTheLaunchCountAndNotAgainWithinTheHours) {
    const struct {
        int launchesBefore;
        const char* last;  // seconds ago of the last prompt, or none
        int done;
        bool shows;
    } cases[] = {
        {0, nullptr, 0, false},  // the first start: launches become 1, not more than LaunchCount
        {1, nullptr, 0, true},
        {5, "1800", 0, false},   // half an hour after the last prompt
        {5, "3700", 0, true},
        {5, nullptr, 1, false},  // rated or declined for good
        {5, "-99999", 0, true},  // a last prompt ahead of the clock does not block for ever
        {5, "x1", 0, true},      // damaged: as if never
    };
    for (const auto& c : cases) {
        rt::Prefs::DeleteAll();
        // Cleared in each round so that the round counts as a new start of the game.
        PleaseRate::m_LaunchCounted = false;
        rt::Prefs::SetInt(PleaseRate::kLaunchesKey, c.launchesBefore);
        // An entry beginning with x is stored as it stands, to act as damaged data. The others are
        // parsed as a number of seconds and turned into a clock time.
        if (c.last) rt::Prefs::SetString(PleaseRate::kLastPromptKey, c.last[0] == 'x' ? std::string(c.last) : SecondsAgo(std::stoll(c.last)));
        rt::Prefs::SetInt(PleaseRate::kDoneKey, c.done);
        auto* rate = Place();
        engine.Step();
        EXPECT_FALSE(prompt->activeSelf());
        engine.StepSeconds(1.1f);
        EXPECT_EQ(prompt->activeSelf(), c.shows) << c.launchesBefore << " " << (c.last ? c.last : "-");
        // The launch is counted whether or not the prompt shows. With 0 before, the count becomes
        // 1 and stays silent; with 1 before, it becomes 2 and the prompt may show.
        EXPECT_EQ(rt::Prefs::GetInt(PleaseRate::kLaunchesKey), c.launchesBefore + 1);
        if (c.shows) {
            EXPECT_EQ(rate->m_TitleLabel->text, "Quendral");
        }
        rt::Destroy(&rate->gameObject());
        // Steps once after the destroy call, before the next round places another prompt.
        engine.Step();
    }
    // Entering the menu again in the same run counts no second start.
    Place();
    engine.Step();
    // The last round began at 5 and counted one launch. The static flag is still set from it, so
    // the new placement leaves 6.
    EXPECT_EQ(rt::Prefs::GetInt(PleaseRate::kLaunchesKey), 6);
}

TEST_F(RatePromptTest, TheAnswersAndAPromptWithNowhereToRate) {
    rt::Prefs::SetInt(PleaseRate::kLaunchesKey, 3);
    auto* rate = Place();
    engine.StepSeconds(1.1f);
    ASSERT_TRUE(prompt->activeSelf());
    rate->Later();
    EXPECT_FALSE(prompt->activeSelf());
    // Putting it off does not set the done mark, so the prompt can come back; rating sets it for
    // good.
    EXPECT_EQ(rt::Prefs::GetInt(PleaseRate::kDoneKey), 0);
    rate->Rate();
    EXPECT_EQ(opened, std::vector<std::string>{"https://quendral.example/rate"});
    EXPECT_EQ(rt::Prefs::GetInt(PleaseRate::kDoneKey), 1);
    rt::Destroy(&rate->gameObject());
    engine.Step();

    rt::Prefs::DeleteAll();
    // The other conditions are met again, with enough launches, no last prompt and no done mark,
    // so only the empty address can keep the prompt away.
    rt::Prefs::SetInt(PleaseRate::kLaunchesKey, 3);
    PleaseRate::m_LaunchCounted = false;
    rt::LogCapture log;
    rate = Place();
    // Placing the prompt already switched it on with an address. It is switched off, given an
    // empty one and switched on again before a frame runs, so the check after the delay meets the
    // empty address.
    rate->SetEnabled(false);
    rate->m_RateURL = "";
    rate->SetEnabled(true);
    engine.StepSeconds(1.1f);
    EXPECT_FALSE(prompt->activeSelf()) << "no address to rate at: no prompt";
    EXPECT_TRUE(log.Contains("no address to rate the game at"));
}

TEST_F(SocialPromptsTest, AddressButtonsOpenOnlyWebAddresses) {
    auto* button = rt::GameObject::Create("Download")->AddComponent<OpenURLBtn>();
    button->m_URL = "https://quendral.example/download";
    button->OnClick();
    // A file address is refused: the list still holds just the first address, and the log names
    // the object whose button was pressed.
    button->m_URL = "file:///etc/passwd";
    rt::LogCapture log;
    button->OpenURL();
    EXPECT_EQ(opened, std::vector<std::string>{"https://quendral.example/download"});
    EXPECT_TRUE(log.Contains("OpenURLBtn on 'Download': not opening"));
}

TEST_F(SocialPromptsTest, TheGameCentreOpensOnlyOnTheIPhone) {
    ServiceNotice* notice = Notice();
    auto* centre = rt::GameObject::Create("Centre")->AddComponent<OpenGameCenter>();
    EXPECT_FALSE(centre->AppID.empty()) << "a setting";
    centre->m_Notice = notice;
    // Overriding the platform lets both outcomes be tested on whatever machine runs this.
    rt::Platform::Override(rt::RuntimePlatform::Linux);
    centre->OnClick();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(notice->gameObject().activeSelf());
    EXPECT_EQ(NoticeText(notice), "The game centre is not available on this device");
    engine.StepSeconds(3.2f);
    EXPECT_FALSE(notice->gameObject().activeSelf()) << "the notice goes after a few seconds";

    rt::Platform::Override(rt::RuntimePlatform::IPhone);
    // A fixed identifier replaces the one from the settings, so the expected address does not
    // depend on them.
    centre->AppID = "12345";
    centre->OnClick();
    EXPECT_EQ(opened, std::vector<std::string>{"gamecenter:12345"});
    centre->AppID = "1 --x";
    centre->OnClick();
    // The count is still 1 from the valid identifier, so the malformed one opened nothing.
    EXPECT_EQ(opened.size(), 1u) << "an identifier with a blank makes no address";
}

TEST_F(SocialPromptsTest, HooksOfServicesThisDeviceLacksSaySoAndPassWhatTheyWould) {
    ServiceNotice* notice = Notice();
    rt::LogCapture log;
    auto* login = rt::GameObject::Create("Login")->AddComponent<FacebookLogin>();
    login->m_Notice = notice;
    login->OnClick();
    EXPECT_EQ(login->permissions, std::vector<std::string>{"publish_stream"});
    EXPECT_EQ(NoticeText(notice), "Signing in to the social network is not available on this device");

    auto* logout = rt::GameObject::Create("Logout")->AddComponent<FacebookLogout>();
    logout->OnClick();  // no notice set: the log still says it
    EXPECT_TRUE(log.Contains("Signing out of the social network is not available on this device"));

    rt::GameObject::Create("Achievements")->AddComponent<OpenGooglePlayServiceAchievements>()->OnClick();
    rt::GameObject::Create("Leaderboards")->AddComponent<OpenGooglePlayServiceLeaderboards>()->OnClick();
    EXPECT_TRUE(log.Contains("achievements page is not available"));
    EXPECT_TRUE(log.Contains("leaderboards is not available"));

    // The value has an exact binary form, so it prints as 1250.5 with no rounding digits. The
    // button reads it from the preferences, and the log joins it to the preceding word without a
    // space.
    rt::Prefs::SetFloat(ConstStrings::FortuneLeaderboardScore, 1250.5f);
    rt::GameObject::Create("Report")->AddComponent<OnClickReport>()->OnClick();
    EXPECT_EQ(log.Count("playerAuthenticated1250.5"), 1);

    auto* manager = rt::GameObject::Create("_Manager");
    manager->SetActive(false);
    auto* hud = manager->AddComponent<InGameInterfaceManager>();
    hud->height = 42.5f;
    auto* upload = rt::GameObject::Create("Upload")->AddComponent<UploadHeightScore>();
    EXPECT_FALSE(upload->inGameInterface) << "the HUD's object is not active yet";
    upload->OnClick();
    EXPECT_TRUE(log.Contains("no InGameInterfaceManager"));
    manager->SetActive(true);
    // Activating the HUD's object does not reach the upload button by itself. Switching the button
    // off and on makes it look for the HUD again, after which it can log the height.
    upload->SetEnabled(false);
    upload->SetEnabled(true);
    upload->OnClick();
    EXPECT_EQ(log.Count("Hey! 42.5"), 1);
    EXPECT_TRUE(opened.empty()) << "no hook pretends to reach its service";
}

TEST_F(SocialPromptsTest, TheAchievementsScreenShowsEachTitleAndWhetherItIsEarned) {
    auto* screen = Panel("Screen");
    auto* list = rt::GameObject::Create("List", &screen->transform());
    list->SetActive(false);
    auto* row = rt::GameObject::Create("RowTemplate", &list->transform());
    // The template's own position is the first row's, and later rows go down by the row height.
    // Row 2 is therefore at -10 - 2 * 30 = -70, as checked below.
    row->AddComponent<rt::RectTransform>()->anchoredPosition = {0.f, -10.f};
    rt::GameObject::Create("Title", &row->transform())->AddComponent<rt::Text>();
    rt::GameObject::Create("State", &row->transform())->AddComponent<rt::Text>();
    rt::GameObject::Create("Mark", &row->transform())->AddComponent<rt::Image>();
    row->SetActive(false);
    auto* c = list->AddComponent<AchievementList>();
    c->m_RowTemplate = row;
    c->m_RowHeight = 30.f;
    c->m_Summary = rt::GameObject::Create("Summary", &screen->transform())->AddComponent<rt::Text>();
    // The list is now active itself, but its parent screen is not, so it stays out of play until
    // the screen is shown after the preferences are set.
    list->SetActive(true);

    // Won through the game service's flag, or reached on this device.
    rt::Prefs::SetInt(ConstStrings::AchievementDragonSlayer, 1);
    Achievement::FromCatalogue(AchievementNumber::EightHundredFeet).ActivateAchievement();
    screen->SetActive(true);
    ASSERT_EQ(c->Rows().size(), 13u);
    // Reads a text from row n by its child's name. Rows follow the catalogue's numbering, so index
    // 9 is the 800 feet record and 12 the last one.
    auto text = [&](int n, const char* child) { return c->Rows()[n]->transform().Find(child)->gameObject().GetComponent<rt::Text>()->text; };
    EXPECT_EQ(text(0, "Title"), "Dragon Slayer");
    EXPECT_EQ(text(0, "State"), "Earned");
    EXPECT_EQ(text(9, "Title"), "800 feet achieved");
    EXPECT_EQ(text(9, "State"), "Earned");
    EXPECT_EQ(text(12, "Title"), "9000 feet achieved");
    EXPECT_EQ(text(12, "State"), "Not yet");
    EXPECT_EQ(c->m_Summary->text, "2 of 13 earned");
    EXPECT_FLOAT_EQ(c->Rows()[2]->GetComponent<rt::RectTransform>()->anchoredPosition.y, -70.f);

    // Shown again after an erase: brought up to date, the rows are not made twice.
    screen->SetActive(false);
    // Clears both sources at once, the won flag of the first record and the reached entry of the
    // other, so the summary drops from 2 to 0.
    rt::Prefs::DeleteAll();
    screen->SetActive(true);
    EXPECT_EQ(c->Rows().size(), 13u);
    EXPECT_EQ(c->m_Summary->text, "0 of 13 earned");
    EXPECT_EQ(text(0, "State"), "Not yet");
}

TEST_F(SocialPromptsTest, SceneDataCanMakeEveryComponent) {
    for (const char* name : {"ShareOnFacebookPopUp", "PleaseRate", "OpenURLBtn", "OpenGameCenter",
                             "OpenGooglePlayServiceAchievements", "OpenGooglePlayServiceLeaderboards", "FacebookLogin",
                             "FacebookLogout", "OnClickReport", "UploadHeightScore", "AchievementList", "ServiceNotice"}) {
        // Lookup is by registered name, as scene data does it, and the type must also offer a way
        // to create an instance.
        const rt::TypeInfo* type = rt::TypeRegistry::Find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->create) << name;
    }
}

}  // namespace
