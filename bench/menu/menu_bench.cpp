// The main menu's frame on the main thread, against a budget of 0.2 ms of CPU while the
// promotion feed and its images download. The downloads and the PNG decoding run on worker
// threads; the benchmark's CPU time is the main thread's alone.
//
// The scene is the game's own main menu (content/scenes/mainmenu.json), headless, with its feed
// pointed at a local server that sends eight 900 x 450 pictures of noise (about 1.6 MB each, the
// worst a promotion may be) slowly, in 32 KB pieces, so a download is always under way: when the
// panel has tried every image, the list is handed over again (outside the timing) with the
// cache names cleared, so every image is fetched, decoded and written again. The counter
// `downloading` is the share of timed frames with a download under way.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiPass.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/settings/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/common/SettingKeys.h"
#include "game/menu/PromoFeedOverride.h"
#include "game/menu/Promo_Image.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kImages = 8;
constexpr float kFrame = 1.0f / 60.0f;

std::string noisePng(std::uint32_t width, std::uint32_t height) {
    std::mt19937 random(7);
    dw::RgbaImage image{width, height, std::vector<std::uint8_t>(width * height * 4)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random());
    dw::ImageEncodeResult png = dw::ImageCodec::encodePng(image);
    return {png.bytes.begin(), png.bytes.end()};
}

class SlowPromotionServer {
public:
    SlowPromotionServer() : image_(noisePng(900, 450)) {
        server_.Get("/feed.json", [this](const httplib::Request&, httplib::Response& res) {
            std::string feed = R"({"promotions": [)";
            for (int i = 0; i < kImages; ++i) {
                feed += std::string(i ? "," : "") + R"({"store": "market://details?id=game)" +
                        std::to_string(i) + R"(", "image": ")" +
                        url("/promo/picture" + std::to_string(i) + ".png") + R"("})";
            }
            res.set_content(feed + "]}", "application/json");
        });
        server_.Get(R"(/promo/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                image_.size(), "image/png",
                [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(2ms);
                    return sink.write(image_.data() + offset, std::min<std::size_t>(length, 32768));
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SlowPromotionServer() {
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::string image_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The main menu as the headless game runs it, its feed at `feedLink` ("" for none).
struct MainMenu {
    explicit MainMenu(const std::string& feedLink) {
        dw::Log::setEcho(false);
        data = fs::temp_directory_path() / ("dw-menu-bench-" + std::to_string(getpid()));
        fs::remove_all(data);
        rt.installService(std::make_unique<dw::DataFolder>(data));
        rt.installService(std::make_unique<PromoFeedOverride>(feedLink));
        rt.service<dw::Screen>().setSize(1280, 720);
        rt.service<dw::Settings>();
        rt.service<dw::Input>();
        rt.service<dw::EventSystem>();
        rt.service<dw::GuiPass>();
        dw::AnimationClipReader::addFolder(fs::path(DW_CONTENT_DIR) / "clips");
        for (const dw::ContentError& e :
             dw::ContentLibrary::open(DW_CONTENT_DIR)->installSceneList(rt))
            error += e.text() + "\n";
        if (error.empty() && !rt.loadSceneNow(0)) error = rt.lastSceneError();
        panel = rt.findObjectOfType<Promo_Image>(true);
        if (error.empty() && !panel) error = "the main menu has no promotion panel";
    }
    ~MainMenu() {
        rt.shutdown();
        fs::remove_all(data);
    }
    /// Hands the list over again with nothing cached, so every image is fetched and decoded.
    void downloadAgain() {
        dw::Settings& settings = rt.service<dw::Settings>();
        for (int i = 0; i < kImages; ++i) settings.deleteKey(settingkeys::imageName(i));
        panel->PromoLinks(panel->store_Ids, panel->img_Links);
    }

    fs::path data;
    dw::Runtime rt;
    Promo_Image* panel = nullptr;
    std::string error;  // why the scene could not be built
};

void BM_MainMenuFrame(benchmark::State& state) {
    MainMenu menu("");
    if (!menu.error.empty()) return state.SkipWithError(menu.error.c_str());
    for (int i = 0; i < 60; ++i) menu.rt.step(kFrame);
    for (auto _ : state) menu.rt.step(kFrame);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameWhileDownloading(benchmark::State& state) {
    SlowPromotionServer server;
    MainMenu menu(server.url("/feed.json"));
    if (!menu.error.empty()) return state.SkipWithError(menu.error.c_str());
    // Until the feed has arrived and the first image is on its way.
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         !menu.panel->downloading() && std::chrono::steady_clock::now() < deadline;) {
        menu.rt.step(kFrame);
        std::this_thread::sleep_for(1ms);
    }
    if (!menu.panel->downloading()) {
        state.SkipWithError("the promotion feed did not arrive");
        return;
    }
    std::int64_t downloadingFrames = 0;
    for (auto _ : state) {
        if (!menu.panel->downloading()) {
            state.PauseTiming();
            menu.downloadAgain();
            state.ResumeTiming();
        }
        menu.rt.step(kFrame);
        downloadingFrames += menu.panel->downloading() ? 1 : 0;
    }
    state.counters["downloading"] = benchmark::Counter(static_cast<double>(downloadingFrames),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["cached"] = static_cast<double>(dw::Log::count("cached as"));
}
BENCHMARK(BM_MainMenuFrameWhileDownloading)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Showing a promotion once its picture is in: the worker has decoded it, so the main thread only
// draws and hands over the sprite.
void BM_ShowPromotion(benchmark::State& state) {
    SlowPromotionServer server;
    MainMenu menu(server.url("/feed.json"));
    if (!menu.error.empty()) return state.SkipWithError(menu.error.c_str());
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         (menu.panel->img_Links.empty() || menu.panel->downloading()) &&
         std::chrono::steady_clock::now() < deadline;) {
        menu.rt.step(kFrame);
        std::this_thread::sleep_for(1ms);
    }
    dw::Log::clear();
    for (auto _ : state) {
        menu.panel->destroyPopUp();
        menu.panel->showPopUp();
    }
    if (dw::Log::count("Not Clicked") == 0) state.SkipWithError("no promotion was shown");
}
BENCHMARK(BM_ShowPromotion)->Unit(benchmark::kMicrosecond);

// The same from the cached file, as when more pictures are in than the panel keeps decoded: a
// 720 x 360 picture of noise read and decoded on the main thread.
void BM_LoadSpriteFromFile(benchmark::State& state) {
    fs::path data = fs::temp_directory_path() / ("dw-menu-bench-show-" + std::to_string(getpid()));
    dw::DataFolder folder(data);
    std::string png = noisePng(720, 360);
    dw::ImageDecodeResult picture =
        dw::ImageCodec::decodePng(std::vector<std::uint8_t>(png.begin(), png.end()));
    Promo_Image::SaveTexture(picture.image, "picture.png", folder);
    for (auto _ : state) benchmark::DoNotOptimize(Promo_Image::LoadSprite("picture.png", folder));
    fs::remove_all(data);
}
BENCHMARK(BM_LoadSpriteFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
