// A small HTTPS server on 127.0.0.1 for the network tests, with certificates made for the run: a
// test authority that the client is told to trust, a server certificate it signed for 127.0.0.1,
// and a self-signed one that no client trusts. Each request is recorded; the test says how to
// answer it. Slow answers check `stopping`, so the server always stops at once.
#pragma once

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace httpstest {

// Made once per process, removed at its end.
struct Certificates {
    std::filesystem::path dir;
    std::filesystem::path ca, serverCert, serverKey, strangerCert, strangerKey;
    bool made = false;

    Certificates() {
        dir = std::filesystem::temp_directory_path() / ("quendral-https-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ca = dir / "ca.pem";
        serverCert = dir / "server.pem";
        serverKey = dir / "server.key";
        strangerCert = dir / "stranger.pem";
        strangerKey = dir / "stranger.key";
        const std::string d = dir.string();
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string quiet = " >/dev/null 2>&1";
        std::FILE* ext = std::fopen((dir / "san.ext").c_str(), "w");
        if (ext) {
            std::fputs("subjectAltName=IP:127.0.0.1,DNS:localhost\n", ext);
            std::fclose(ext);
        }
        made = ext && std::system(("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
                                   "/ca.pem -days 2 -subj /CN=QuendralTestAuthority" + quiet).c_str()) == 0 &&
               std::system(("openssl req" + ec + " -keyout " + d + "/server.key -out " + d +
                            "/server.csr -subj /CN=127.0.0.1" + quiet).c_str()) == 0 &&
               std::system(("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
                            "/ca.key -CAcreateserial -days 2 -extfile " + d + "/san.ext -out " + d + "/server.pem" + quiet)
                               .c_str()) == 0 &&
               std::system(("openssl req -x509" + ec + " -keyout " + d + "/stranger.key -out " + d +
                            "/stranger.pem -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1" + quiet)
                               .c_str()) == 0;
    }
    ~Certificates() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static const Certificates& Get() {
        static const Certificates certificates;
        return certificates;
    }
};

struct Recorded {
    std::string path;
    std::string body;
    std::string contentType;
};

class Server {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&, const std::atomic<bool>& stopping)>;

    // `trusted`: the certificate the test authority signed; else the self-signed stranger.
    explicit Server(bool trusted = true) {
        const Certificates& c = Certificates::Get();
        EXPECT_TRUE(c.made) << "openssl could not make the test certificates";
        server_ = std::make_unique<httplib::SSLServer>(trusted ? c.serverCert.c_str() : c.strangerCert.c_str(),
                                                       trusted ? c.serverKey.c_str() : c.strangerKey.c_str());
        EXPECT_TRUE(server_->is_valid());
        server_->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                recorded_.push_back({req.path, req.body, req.get_header_value("Content-Type")});
            }
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            if (answer) answer(req, res, stopping_);
            else res.set_content("", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        EXPECT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the listening loop runs would be missed, and the loop would wait for ever.
        for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~Server() {
        stopping_ = true;
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    // The base address of the game's scripts on this server.
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/quendral/"; }
    void SetAnswer(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    // A plain reply with this status.
    void Reply(std::string body, int status = 200) {
        SetAnswer([body, status](const httplib::Request&, httplib::Response& res, const std::atomic<bool>&) {
            res.status = status;
            res.set_content(body, "text/plain");
        });
    }
    // `bytes` of reply in chunks, announcing no length.
    void ReplyChunked(size_t bytes) {
        SetAnswer([bytes](const httplib::Request&, httplib::Response& res, const std::atomic<bool>&) {
            res.set_chunked_content_provider("text/plain", [bytes](size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<size_t>(16 * 1024, bytes - offset), 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
    }
    // One byte each 100 ms, for up to 20 s, until the server stops or the client leaves.
    void ReplySlowly() {
        SetAnswer([](const httplib::Request&, httplib::Response& res, const std::atomic<bool>& stopping) {
            res.set_chunked_content_provider("text/plain", [&stopping](size_t offset, httplib::DataSink& sink) {
                if (stopping || offset >= 200) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write("x", 1);
            });
        });
    }
    std::vector<Recorded> Requests() const {
        std::lock_guard lock(mutex_);
        return recorded_;
    }

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Recorded> recorded_;
    Answer answer_;
};

}  // namespace httpstest
