// Form posts against a local HTTPS server: the form as sent, replies held to their size and time,
// certificates checked, addresses other than https refused, and an engine that ends mid-request.
#include "runtime/net/Http.h"
#include "runtime/net/Url.h"
#include "runtime/scene/Engine.h"
#include "support/LocalHttps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Request = std::shared_ptr<const rt::HttpRequest>;

// Posts forms through rt::Http to a server started inside the test, waits for the worker to
// finish, then checks both the reply and what the server recorded. The fixture sets the limits
// once its engine member exists, and the tests using it share Await. The two tests after it make
// their own engine: one must end it halfway through, the other only opens addresses.
class HttpTest : public ::testing::Test {
protected:
    HttpTest() {
        rt::Http::Limits limits = rt::Http::GetLimits();
        // The local server's certificate comes from a test authority; unless that is named here,
        // the cases meant to succeed would fail on the certificate.
        limits.caFile = httpstest::Certificates::Get().ca.string();
        // Short enough for the trickling reply to time out well inside the 10 s that Await allows.
        limits.totalTimeoutMs = 1500;
        rt::Http::SetLimits(limits);
    }
    // Waits (at most 10 s of real time) for the worker.
    static const rt::HttpReply& Await(const Request& request) {
        for (int i = 0; i < 1000 && !request->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(request->IsDone());
        return request->Reply();
    }

    rt::Engine engine;
};

TEST_F(HttpTest, PostsTheFormInOrderAndUrlEncoded) {
    httpstest::Server server;
    server.Reply("abc\t0");
    const Request request = rt::Http::PostForm(server.Base() + "getversion.php",
                                               {{"did", "a b&c=d"}, {"platform", "13"}, {"name", "\xc3\xa9+%/"}});
    const rt::HttpReply& reply = Await(request);
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "abc\t0");
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/quendral/getversion.php");
    EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded");
    // A space becomes %20 rather than +, a real + becomes %2B, and é is encoded per UTF-8 byte as
    // %C3%A9. Escaping & and = keeps the first value from being read as two fields.
    EXPECT_EQ(sent[0].body, "did=a%20b%26c%3Dd&platform=13&name=%C3%A9%2B%25%2F");
}

TEST_F(HttpTest, FailuresEndTheRequestWithAnErrorAndNoBody) {
    // Each row says whether the server's certificate is trusted, how it answers and which words
    // the error must contain. Both huge replies, 204800 and 1048576 bytes, exceed the 65536 limit;
    // the chunked one announces no length, so it has to be caught while it is being read.
    const struct {
        const char* what;
        bool trusted;
        std::function<void(httpstest::Server&)> answer;
        const char* errorHas;
    } cases[] = {
        {"server error", true, [](httpstest::Server& s) { s.Reply("oops", 500); }, "HTTP 500"},
        {"huge reply, length announced", true, [](httpstest::Server& s) { s.Reply(std::string(200 * 1024, 'x')); }, "larger than 65536"},
        {"huge reply in chunks", true, [](httpstest::Server& s) { s.ReplyChunked(1024 * 1024); }, "larger than 65536"},
        {"reply that trickles", true, [](httpstest::Server& s) { s.ReplySlowly(); }, "Timeout"},
        {"certificate of no trusted authority", false, [](httpstest::Server& s) { s.Reply("abc\t0"); }, "certificate"},
    };
    for (const auto& c : cases) {
        httpstest::Server server(c.trusted);
        c.answer(server);
        const rt::HttpReply& reply = Await(rt::Http::PostForm(server.Base() + "getversion.php", {{"did", "0"}}));
        EXPECT_FALSE(reply.ok) << c.what;
        EXPECT_NE(reply.error.find(c.errorHas), std::string::npos) << c.what << ": " << reply.error;
        // Holds even for the server error, which did send a body.
        EXPECT_TRUE(reply.body.empty()) << c.what;
        // The certificate is checked during the TLS handshake, before the form would go out.
        if (!c.trusted) {
            EXPECT_TRUE(server.Requests().empty()) << "nothing is sent to a server that is not trusted";
        }
    }
}

TEST_F(HttpTest, OnlyHttpsAddressesAreAsked) {
    httpstest::Server server;
    const std::string plain = "http://127.0.0.1:1/quendral/getversion.php";
    // The last address is the running server's own with a raw space in it, so only its form can be
    // the reason for refusal.
    for (const std::string& url : {plain, std::string("ftp://127.0.0.1/x"), std::string("file:///etc/passwd"),
                                   std::string("https://"), server.Base() + "get version.php"}) {
        const Request request = rt::Http::PostForm(url, {{"did", "0"}});
        ASSERT_TRUE(request->IsDone()) << url << ": refused at once, no thread started";
        EXPECT_FALSE(request->Reply().ok) << url;
        EXPECT_NE(request->Reply().error.find("refused"), std::string::npos) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
    // Refused posts count too: five addresses give 5, though the server saw none.
    EXPECT_EQ(rt::Http::RequestsStarted(), 5);
}

TEST(HttpEngineTest, AnEngineThatEndsCancelsItsRequests) {
    httpstest::Server server;
    server.ReplySlowly();
    // Declared outside the block so that it can be examined once the engine is gone.
    Request request;
    {
        rt::Engine engine;
        rt::Http::Limits limits = rt::Http::GetLimits();
        limits.caFile = httpstest::Certificates::Get().ca.string();
        // Far longer than the test should take, so that the time limit is not what ends the
        // request.
        limits.totalTimeoutMs = 20000;
        rt::Http::SetLimits(limits);
        request = rt::Http::PostForm(server.Base() + "getversion.php", {{"did", "0"}});
        // Waits up to 2 s for the request to arrive, so that the engine ends in the middle of it
        // and not before it was sent.
        for (int i = 0; i < 200 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Checked without polling: the request must already be finished when the engine's destructor
    // returns.
    ASSERT_TRUE(request->IsDone()) << "the engine waited for its worker, which stopped at once";
    EXPECT_FALSE(request->Reply().ok);
}

TEST(UrlTest, OnlyWebAddressesAndAnAllowedSchemeAreOpened) {
    rt::Engine engine;
    std::vector<std::string> opened;
    // Stands in for really opening the address and notes each one that gets through.
    rt::Url::SetHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://quendral.example/download?v=1.5", true},
        {"HTTP://quendral.example", true},
        {"https://", false},
        {"https:quendral.example", false},
        {"javascript:alert(1)", false},
        {"file:///home/player/.ssh/id_rsa", false},
        {"https://quendral.example/a b", false},
        {"https://quendral.example/\n--flag", false},
        {"-https://quendral.example", false},
        {"", false},
        {"gamecenter:12345", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(rt::Url::Open(c.url, "test"), c.opens) << c.url;
        // The return value alone is not enough: a refused address must never reach the handler.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // Refused in the table above, this address opens once the caller names its scheme; the bare
    // scheme with nothing after it is still refused.
    EXPECT_TRUE(rt::Url::Open("gamecenter:12345", "test", "gamecenter"));
    EXPECT_FALSE(rt::Url::Open("gamecenter:", "test", "gamecenter"));
    // Well formed but 3025 characters long, so refused for its length.
    EXPECT_FALSE(rt::Url::Open(std::string("https://quendral.example/") + std::string(3000, 'a'), "test"));
}

}  // namespace
