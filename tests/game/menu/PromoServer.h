#pragma once
// A promotion server on 127.0.0.1 for the panel's and the feed's tests: pages put by the test,
// a few hostile ones built in, and the list of paths asked for, in order.
//
//   "/drip/..."      answers 200 and then one byte a second
//   "/fifty-mb/..."  announces and sends 50 MB
//   "/status/N/..."  answers with status N
//   "/redirect-file/...", "/redirect-ftp/..."  redirect to file: and to ftp:

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ImageCodec.h"

namespace promotest {

using namespace std::chrono_literals;

/// A small PNG of one colour.
inline std::string pngOf(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint32_t width = 8,
                         std::uint32_t height = 4) {
    dw::RgbaImage image{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    dw::ImageEncodeResult png = dw::ImageCodec::encodePng(image);
    EXPECT_TRUE(png.ok()) << png.error;
    return {png.bytes.begin(), png.bytes.end()};
}

/// A PNG whose header claims `width` x `height` pixels, with almost no data behind it.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = pngOf(1, 2, 3, 1, 1);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) png[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xff);
    };
    put32(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
    put32(20, height);
    // The chunk's CRC over its type and data, so the header itself is well formed.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= static_cast<std::uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put32(29, crc ^ 0xffffffffu);
    return png;
}

class PromoServer {
public:
    PromoServer() {
        server_.Get(R"(/drip/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "image/png", [this](std::size_t, httplib::DataSink& sink) {
                    std::unique_lock lock(mutex_);
                    if (stopped_.wait_for(lock, 1s, [this] { return stopping_; })) return false;
                    return sink.write("x", 1);
                });
        });
        server_.Get(R"(/fifty-mb/.*)", [](const httplib::Request&, httplib::Response& res) {
            constexpr std::size_t kFifty = 50u * 1024u * 1024u;
            res.set_content_provider(
                kFifty, "image/png",
                [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    static const std::string block(64 * 1024, 'z');
                    (void)offset;
                    return sink.write(block.data(), std::min(length, block.size()));
                });
        });
        server_.Get(R"(/status/(\d+)/.*)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("no promotion here", "text/plain");
        });
        server_.Get(R"(/redirect-file/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get(R"(/redirect-ftp/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/promo/alpha.png");
        });
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            auto it = pages_.find(req.path);
            if (it == pages_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            asked_.push_back(req.path);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~PromoServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        thread_.join();
    }
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    void put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        pages_[path] = std::move(body);
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// The paths asked for so far, in the order their answers were sent.
    [[nodiscard]] std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, std::string> pages_;
    std::vector<std::string> asked_;
};

}  // namespace promotest
