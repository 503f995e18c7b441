// The version check and the metrics upload against a local HTTPS server: the form, the identifier
// kept once, the pop-up and its address, failures that log one line and change nothing, and no
// request at all without a network.
#include "net/OrvikServer.h"

#include "runtime/log/Log.h"
#include "runtime/net/Http.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Text.h"
#include "support/LocalHttps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Each test scripts a reply on a local HTTPS server, builds the menu's server object with Place,
// and runs frames with Settle until its sequences end. It then checks the label, the pop-up, the
// saved "did" and the requests the server received. Preferences live in memory, and the address to
// call comes from an environment variable. The reply must be scripted before the engine steps,
// since the version check starts by itself once the object is active.
class OrvikServerTest : public ::testing::Test {
protected:
    OrvikServerTest() {
        rt::Prefs::Install(store.get());
        // Only two limits change. The authority file lets the client accept the local server's
        // certificate, and 1.5 seconds keeps the slow reply test short. Being set for each test,
        // they also replace the 400 ms that the last test leaves behind.
        rt::Http::Limits limits = rt::Http::GetLimits();
        limits.caFile = httpstest::Certificates::Get().ca.string();
        limits.totalTimeoutMs = 1500;
        rt::Http::SetLimits(limits);
        // Keeps the outcome independent of the machine's own network; some tests switch it off.
        rt::Http::OverrideReachable(true);
        setenv("QUENDRAL_SETTING_METRICS_URL", server.Base().c_str(), 1);
    }
    ~OrvikServerTest() override {
        unsetenv("QUENDRAL_SETTING_METRICS_URL");
        // Prefs was given a plain pointer, so it must let go of the store before the members are
        // destroyed.
        rt::Prefs::Install(nullptr);
    }

    // A menu's server object: its version label, the pop-up (hidden) and the pop-up's button.
    OrvikServer* Place() {
        auto* go = rt::GameObject::Create("Server");
        go->SetActive(false);
        label = go->AddComponent<rt::Text>();
        popUp = rt::GameObject::Create("NewVersion");
        button = rt::GameObject::Create("Download", &popUp->transform())->AddComponent<OpenURLBtn>();
        button->m_URL = "https://quendral.example/download";
        popUp->SetActive(false);
        // This local hides the fixture's HTTPS server of the same name for the rest of the method.
        auto* server = go->AddComponent<OrvikServer>();
        server->NewVersionPopUp = popUp;
        server->openURLButton = button;
        go->SetActive(true);
        return server;
    }
    // Frames until every sequence has ended (at most 10 s of real time).
    void Settle() {
        // Until the object has had a frame there may be no sequence to count, and the loop below
        // would end at once.
        engine.Step();
        for (int i = 0; i < 1000 && engine.sequences().RunningCount() > 0; ++i) {
            // Replies arrive in real time, so stepping simulated frames alone would not bring
            // them.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.Step();
        }
        ASSERT_EQ(engine.sequences().RunningCount(), 0);
    }
    std::string Form(const std::string& did) const {
        // Bodies are compared as whole strings, so the order of the fields matters as well as
        // their values.
        return "did=" + did + "&platform=" + std::to_string(rt::Platform::Code()) + "&version=1.4";
    }

    httpstest::Server server;
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    // Declared after the server and the store, and therefore destroyed before both.
    rt::Engine engine;
    rt::Text* label = nullptr;
    rt::GameObject* popUp = nullptr;
    OpenURLBtn* button = nullptr;
};

TEST_F(OrvikServerTest, AFirstStartSendsNoIdentifierAndKeepsTheOneItIsGiven) {
    // Tabs part the fields of a reply: the identifier, the update flag, then an optional address.
    server.Reply("abc\t0");
    auto* first = Place();
    Settle();
    EXPECT_EQ(label->text, "Version 1.4");
    EXPECT_EQ(rt::Prefs::GetString("did"), "abc");
    EXPECT_FALSE(popUp->activeSelf());
    rt::Destroy(&first->gameObject());
    engine.Step();

    server.Reply("xyz\t0");  // another identifier later changes nothing
    Place();
    Settle();
    EXPECT_EQ(rt::Prefs::GetString("did"), "abc");
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/quendral/getversion.php");
    EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded");
    // With nothing saved, "0" goes out in place of an identifier; the second start sends the saved
    // "abc".
    EXPECT_EQ(sent[0].body, Form("0"));
    EXPECT_EQ(sent[1].body, Form("abc"));
}

TEST_F(OrvikServerTest, OnlyAFieldOfExactlyOneOffersTheUpdate) {
    const std::string kept = "https://quendral.example/download";
    const struct {
        const char* reply;
        bool popUp;
        std::string address;
        const char* did;
    } cases[] = {
        {"abc\t1\thttps://dl.quendral.example/1.5", true, "https://dl.quendral.example/1.5", "abc"},
        {"abc\t01\thttps://dl.quendral.example/1.5", false, kept, "abc"},
        {"abc\t1 \thttps://dl.quendral.example/1.5", false, kept, "abc"},
        {"abc\t1", true, kept, "abc"},  // no address: the button keeps its own
        {"abc", false, kept, "abc"},    // no tab: only the identifier
        {"abc\t1\tjavascript:alert(1)", true, kept, "abc"},
        {"\t1\thttps://dl.quendral.example/1.5", true, "https://dl.quendral.example/1.5", nullptr},  // no identifier
    };
    for (const auto& c : cases) {
        // A saved identifier is never replaced, so one left by an earlier row would spoil the row
        // that expects none.
        rt::Prefs::DeleteAll();
        server.Reply(c.reply);
        auto* s = Place();
        Settle();
        // The flag is compared as text: "01" and "1 " would both pass as the number 1, yet neither
        // opens the pop-up. The javascript row does open it, but the button keeps its own address.
        EXPECT_EQ(popUp->activeSelf(), c.popUp) << c.reply;
        EXPECT_EQ(button->m_URL, c.address) << c.reply;
        if (c.did) {
            EXPECT_EQ(rt::Prefs::GetString("did"), c.did) << c.reply;
        } else {
            EXPECT_FALSE(rt::Prefs::HasKey("did")) << c.reply << ": an empty identifier would be sent back for ever";
        }
        rt::Destroy(&s->gameObject());
        // The pop-up is an object of its own and not a child of the server object, so it needs its
        // own Destroy.
        rt::Destroy(popUp);
        engine.Step();
    }
}

TEST_F(OrvikServerTest, AFailedRequestLogsOneLineAndChangesNothing) {
    const struct {
        const char* what;
        std::function<void(httpstest::Server&)> answer;
    } cases[] = {
        {"server error", [](httpstest::Server& s) { s.Reply("abc\t1\thttps://x.example", 500); }},
        {"huge reply", [](httpstest::Server& s) { s.ReplyChunked(1024 * 1024); }},
        {"slow reply", [](httpstest::Server& s) { s.ReplySlowly(); }},
    };
    for (const auto& c : cases) {
        c.answer(server);
        rt::LogCapture log;
        auto* s = Place();
        Settle();
        int errors = 0;
        // rfind with position 0 matches only at the start of the line, and each match adds 1.
        for (const auto& line : log.Lines()) errors += line.text.rfind("www error ", 0) == 0;
        EXPECT_EQ(errors, 1) << c.what;
        EXPECT_FALSE(rt::Prefs::HasKey("did")) << c.what;
        EXPECT_FALSE(popUp->activeSelf()) << c.what;
        EXPECT_EQ(label->text, "Version 1.4");
        rt::Destroy(&s->gameObject());
        engine.Step();
    }
}

TEST_F(OrvikServerTest, AServerWithoutATrustedCertificateIsNotAnswered) {
    httpstest::Server stranger(false);
    stranger.Reply("abc\t1\thttps://x.example");
    // Must come before Place, so that the check goes to the stranger and not to the fixture's
    // server.
    setenv("QUENDRAL_SETTING_METRICS_URL", stranger.Base().c_str(), 1);
    rt::LogCapture log;
    Place();
    Settle();
    EXPECT_TRUE(stranger.Requests().empty()) << "the form, and the identifier in it, never left";
    EXPECT_TRUE(log.Contains("www error "));
    EXPECT_FALSE(popUp->activeSelf());
}

TEST_F(OrvikServerTest, WithoutANetworkNoRequestIsMadeAndNothingWaits) {
    rt::Http::OverrideReachable(false);
    auto* s = Place();
    // A single frame and no Settle: with no network the sequence may not wait for anything.
    engine.Step();
    EXPECT_EQ(engine.sequences().RunningCount(), 0) << "ended inside the set-up";
    EXPECT_EQ(rt::Http::RequestsStarted(), 0);
    EXPECT_EQ(label->text, "Version 1.4");
    s->StartSequence(OrvikServer::SaveMetrics("jump", 1, 2));
    EXPECT_EQ(rt::Http::RequestsStarted(), 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OrvikServerTest, MetricsSendSixFieldsAndKeepTheIdentifier) {
    server.Reply("m-1");
    // Keeps the version check from sending, so that the first request recorded is the metrics
    // upload.
    rt::Http::OverrideReachable(false);
    auto* s = Place();  // no version check in this one
    engine.Step();
    rt::Http::OverrideReachable(true);
    rt::Prefs::SetString("did", "abc");
    s->StartSequence(OrvikServer::SaveMetrics("best height", -3, 7));
    Settle();
    // Forgets "abc", so that the second upload goes out without an identifier and the reply's
    // "m-1" is saved.
    rt::Prefs::DeleteAll();
    s->StartSequence(OrvikServer::SaveMetrics("x", 0, 0));
    Settle();
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/quendral/metrics.php");
    // The space in the name travels as %20, and the negative setting keeps its sign.
    EXPECT_EQ(sent[0].body, Form("abc") + "&name=best%20height&setting=-3&type=7");
    EXPECT_EQ(rt::Prefs::GetString("did"), "m-1");
}

TEST_F(OrvikServerTest, AReplyAfterTheSceneIsLeftIsNotProcessed) {
    server.ReplySlowly();
    rt::Http::Limits limits = rt::Http::GetLimits();
    limits.totalTimeoutMs = 400;
    rt::Http::SetLimits(limits);
    auto* s = Place();
    engine.Step();
    // The request must still be under way here, or destroying its owner would prove nothing.
    ASSERT_EQ(engine.sequences().RunningCount(), 1);
    rt::Destroy(&s->gameObject());
    engine.Step();
    EXPECT_EQ(engine.sequences().RunningCount(), 0);
    rt::LogCapture log;
    // 600 ms outlast the 400 ms limit, so the timeout falls due with its owner gone; the frames
    // after it give a stray error line the chance to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    engine.StepFrames(3);
    EXPECT_FALSE(log.Contains("www error ")) << "nobody is left to hear the timeout";
}

}  // namespace
