// The cross-promotion panel against a local server: caching each image once under its plain
// name, showing untapped promotions at random, taps remembered, and a hostile server that may
// send anything. Whatever the server does, nothing is written outside the data folder, the game
// goes on, no download outlives its time-out, and each refused image costs one log line.

#include "game/menu/Promo_Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PromoServer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Sprite.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using promotest::PromoServer;

// Drives one Promo_Image in a bare runtime against a local HTTP server, stepping frames by hand.
// The constructor builds the world in a fixed order: data folder service, launcher, settings,
// served images, then panel and picture. Most tests go through download(), which hands over the
// two lists and steps until the panel reports no work left, and then read the result from the
// settings keys, the files on disk, the log and the picture. Position k in the lists is the suffix
// of the keys storeLink, imgLink, ImageName_ and Imageclick_, which is how a list entry, its
// cached file and its tap belong together.
class PromoPanel : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PromoPanel() {
        dw::Log::setEcho(false);
        auto& folder = rt.installService(std::make_unique<dw::DataFolder>(scratch / "data"));
        // Reserving the name is what lets the hostile server test expect a refusal for an image
        // called settings.db.
        folder.reserveName("settings.db");
        // Records the link instead of starting a real program. The link is expected as the second
        // argument, and at() throws if it is not there.
        dw::LinkOpener::setLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.at(1));
            return true;
        });
        rt.service<dw::Settings>();

        server.put("/promo/alpha.png", promotest::pngOf(200, 40, 40));
        server.put("/promo/beta.png", promotest::pngOf(40, 200, 40));
        server.put("/new/gamma.png", promotest::pngOf(40, 40, 200));

        panel = &rt.createObject("Promo").addComponent<Promo_Image>();
        // One second keeps the slow-drip case short and well below the 4 s that the hostile server
        // test allows.
        panel->imageTimeoutSeconds = 1.0f;
        picture = &rt.createObject("PromoImage").addComponent<dw::Image>();
        panel->promoImage = *picture;
        // One frame lets the new components start, after which the tests expect the picture to be
        // hidden. The log is cleared afterwards so that tests can count lines from zero.
        rt.step(kDt);
        dw::Log::clear();
    }
    ~PromoPanel() override {
        // The launcher is static and its lambda holds this fixture, so it has to go before the
        // fixture does. The runtime is then shut down while the server and the scratch folder,
        // both members, still exist.
        dw::LinkOpener::setLauncher({});
        rt.shutdown();
    }

    /// Hands over the list and steps frames until every image has been tried.
    void download(const std::vector<std::string>& stores, const std::vector<std::string>& images) {
        panel->PromoLinks(stores, images);
        // The limit is wall-clock time, since the server answers in real time and not in frame
        // time. A stuck download therefore fails the expectation below instead of hanging the run.
        // A refused list leaves downloading() false, so the loop does not step at all.
        const auto deadline = Clock::now() + 10s;
        while (panel->downloading() && Clock::now() < deadline) {
            rt.step(kDt);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_FALSE(panel->downloading()) << "the downloads did not end";
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }
    bool pictureShown() const { return picture->object().activeSelf(); }
    // An empty name stands for no sprite, so a test can compare names without checking the pointer
    // first.
    std::string shownName() const { return picture->sprite ? picture->sprite->name() : ""; }
    /// The files of the scratch folder, the data folder's included, as paths below it.
    std::vector<std::string> filesInScratch() const {
        std::vector<std::string> out;
        // The order of a directory iterator is unspecified; the tests compare the whole result
        // only where a single file is expected.
        for (const auto& e : fs::recursive_directory_iterator(scratch)) {
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), scratch).string());
        }
        return out;
    }
    /// Shows the panel until the draw lands on `position` (draws are random).
    void showUntilDrawn(int position) {
        // Each round hides the picture first, so a picture left from an earlier draw cannot count.
        // With two untapped promotions a few rounds normally do, and 200 keeps the loop finite.
        for (int k = 0; k < 200 && !(pictureShown() && panel->random_No == position); ++k) {
            panel->destroyPopUp();
            panel->showPopUp();
        }
        // A fatal assertion leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(pictureShown() && panel->random_No == position);
    }

    // The order of these members matters: scratch refers into scratchFolder, and members are
    // destroyed in reverse, so the runtime goes before the server and the folder it was using.
    const dw::test::TempFolder scratchFolder{"promo"};
    const fs::path& scratch = scratchFolder.path();
    PromoServer server;
    dw::Runtime rt;
    Promo_Image* panel = nullptr;
    dw::Image* picture = nullptr;
    std::vector<std::string> opened;
};

TEST_F(PromoPanel, StartsHiddenAsTheLivePanel) {
    EXPECT_EQ(Promo_Image::ins.get(), panel);
    EXPECT_EQ(PromotionPanel::live(), panel);  // as the ad layer's banner calls find it
    EXPECT_FALSE(pictureShown());
    panel->showPopUp();  // no list yet: nothing shown, nothing said beyond "In"
    EXPECT_FALSE(pictureShown());
    EXPECT_EQ(dw::Log::lines().size(), 1u);
}

TEST_F(PromoPanel, ADestroyedPanelIsNoLongerTheLiveOne) {
    rt.destroy(panel->object());
    // Destruction is given a frame to complete before the two static handles are read; both must
    // then give null and not a stale pointer.
    rt.step(kDt);
    EXPECT_EQ(PromotionPanel::live(), nullptr);
    EXPECT_EQ(Promo_Image::ins.get(), nullptr);
}

TEST_F(PromoPanel, AnImageIsCachedUnderTheLastPartOfItsLinkAndShown) {
    download({"market://details?id=alpha"}, {server.url("/promo/alpha.png")});
    EXPECT_EQ(settings().getString("ImageName_0"), "alpha.png");
    EXPECT_EQ(settings().getString("storeLink0"), "market://details?id=alpha");
    EXPECT_EQ(settings().getString("imgLink0"), server.url("/promo/alpha.png"));
    EXPECT_TRUE(dw::Log::contains("image "));
    // Comparing the whole listing also shows that no partial or temporary file was left beside the
    // cached one.
    EXPECT_EQ(filesInScratch(), std::vector<std::string>{"data/alpha.png"});
    dw::ImageDecodeResult cached = dw::ImageCodec::loadPngFile(scratch / "data" / "alpha.png");
    ASSERT_TRUE(cached.ok()) << cached.error;
    EXPECT_EQ(cached.image.width, 8u);
    // The first byte of the first pixel is the first argument given to pngOf for alpha.png, so the
    // cached file holds the served picture and not merely a file of that name.
    EXPECT_EQ(cached.image.pixels[0], 200);

    panel->showPopUp();
    EXPECT_TRUE(pictureShown());
    EXPECT_EQ(shownName(), "alpha.png");
    ASSERT_NE(picture->sprite, nullptr);
    // The sprite covers the whole 8 by 4 image.
    EXPECT_EQ(picture->sprite->rect(), (dw::Vec4{0.0f, 0.0f, 8.0f, 4.0f}));
    EXPECT_TRUE(dw::Log::contains("Not Clicked"));
}

TEST_F(PromoPanel, ImagesAreFetchedOneAtATimeInListOrder) {
    // The 404 sits in the middle on purpose: it must neither end the list nor shift the later
    // entries, so alpha.png lands under position 2 and position 1 stays empty.
    download({"https://a.example/", "https://b.example/", "https://c.example/"},
             {server.url("/promo/beta.png"), server.url("/status/404/x.png"),
              server.url("/promo/alpha.png")});
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"/promo/beta.png", "/status/404/x.png",
                                                        "/promo/alpha.png"}));
    EXPECT_EQ(settings().getString("ImageName_0"), "beta.png");
    EXPECT_EQ(settings().getString("ImageName_1"), "");
    EXPECT_EQ(settings().getString("ImageName_2"), "alpha.png");
}

TEST_F(PromoPanel, ATappedPromotionOpensItsStoreLinkWhateverTheArgumentAndIsNeverShownAgain) {
    download({"market://details?id=alpha", "https://example.com/beta"},
             {server.url("/promo/alpha.png"), server.url("/promo/beta.png")});
    // The tap acts on the promotion drawn last, so the draw has to land on position 1 before the
    // link of beta can be expected.
    showUntilDrawn(1);
    panel->playLink("https://ignored.example/");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/beta"});
    EXPECT_EQ(settings().getInt("Imageclick_1"), 1);
    EXPECT_FALSE(pictureShown());

    for (int k = 0; k < 100; ++k) {
        panel->showPopUp();
        // A round may show nothing: with two promotions the draw gets two tries, and both can land
        // on the tapped beta. What has to hold is that a picture, when there is one, is alpha.
        if (pictureShown()) {
            EXPECT_EQ(shownName(), "alpha.png");
        }
        panel->destroyPopUp();
    }
}

TEST_F(PromoPanel, WithEveryPromotionTappedTheDrawGivesUpAfterOneTryEach) {
    download({"market://details?id=alpha", "market://details?id=beta"},
             {server.url("/promo/alpha.png"), server.url("/promo/beta.png")});
    settings().setInt("Imageclick_0", 1);
    settings().setInt("Imageclick_1", 1);
    dw::Log::clear();
    panel->showPopUp();
    // Two promotions give two tries, each logging that it met a tapped one, and clicked ends at 2.
    // "Not Clicked" contains "Clicked", so it is counted separately to rule out a successful draw.
    EXPECT_EQ(dw::Log::count("Clicked"), 2u);
    EXPECT_EQ(dw::Log::count("Not Clicked"), 0u);
    EXPECT_EQ(panel->clicked, 2);
    EXPECT_FALSE(pictureShown());
}

TEST_F(PromoPanel, ASecondListKeepsTheImageCachedFirst) {
    download({"market://details?id=alpha"}, {server.url("/promo/alpha.png")});
    download({"market://details?id=gamma"}, {server.url("/new/gamma.png")});
    EXPECT_EQ(server.asked().back(), "/new/gamma.png") << "downloaded again, and discarded";
    // The stored link follows the newest list, while the name already stored for position 0 wins
    // over the new image. Gamma is therefore requested but reaches neither the disk nor the
    // picture.
    EXPECT_EQ(settings().getString("imgLink0"), server.url("/new/gamma.png"));
    EXPECT_EQ(settings().getString("ImageName_0"), "alpha.png");
    EXPECT_EQ(filesInScratch(), std::vector<std::string>{"data/alpha.png"});
    panel->showPopUp();
    EXPECT_EQ(shownName(), "alpha.png");
}

TEST_F(PromoPanel, AMissingCacheFileShowsNothingForThatDraw) {
    download({"market://details?id=alpha"}, {server.url("/promo/alpha.png")});
    // The setting still names alpha.png, so the panel has to cope with a stored name whose file is
    // gone.
    fs::remove(scratch / "data" / "alpha.png");
    panel->showPopUp();
    EXPECT_FALSE(pictureShown());
}

TEST_F(PromoPanel, ListsOfDifferentLengthsOrTooManyAreRefusedWithOneLine) {
    panel->PromoLinks({"market://details?id=a", "market://details?id=b"},
                      {server.url("/promo/alpha.png")});
    // This is one more than the cap, 51 against 50. Passing the same vector twice keeps the
    // lengths equal, so only the cap can refuse it.
    std::vector<std::string> many(Promo_Image::kMaxPromotions + 1, server.url("/promo/alpha.png"));
    panel->PromoLinks(many, many);
    EXPECT_FALSE(panel->downloading());
    EXPECT_EQ(dw::Log::lines().size(), 2u);
    EXPECT_TRUE(dw::Log::contains("2 store links but 1 image links"));
    EXPECT_TRUE(dw::Log::contains("at most 50"));
    // The refusal comes before anything is stored or queued, so a bad list leaves no half-written
    // keys.
    EXPECT_FALSE(settings().hasKey("storeLink0"));
    EXPECT_TRUE(panel->img_Links.empty());
}

TEST_F(PromoPanel, AStoreLinkThatIsNotAWebOrStoreLinkIsNotOpened) {
    // The link is accepted with the list and its promotion is shown; the refusal comes at the tap,
    // before the launcher is called, and the picture still closes.
    download({"javascript:alert(1)"}, {server.url("/promo/alpha.png")});
    panel->showPopUp();
    panel->playLink("");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dw::Log::contains("Refused to open link"));
    EXPECT_FALSE(pictureShown());
}

// Each hostile image: nothing cached, nothing written anywhere, the panel as it was, the download
// over within its time-out, and one log line that says why.
TEST_F(PromoPanel, AHostileServerCostsOneLogLinePerImageAndNothingElse) {
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep a sound
    // header and break off in what follows.
    server.put("/promo/truncated.png", promotest::pngOf(9, 9, 9).substr(0, 40));
    server.put("/promo/page.png", "<html><body>not a picture</body></html>");
    // At four bytes a pixel the claimed size would come to 40 GB, far more than the small file
    // that claims it.
    server.put("/promo/huge.png", promotest::pngClaiming(100000, 100000));
    // The picture itself is sound, so the reserved name is the one ground for refusing it.
    server.put("/promo/settings.db", promotest::pngOf(1, 1, 1));
    struct Case {
        std::string link;
        const char* says;  // a part of the one log line
    };
    // The cases go by the ground of refusal: the name, with separators written raw and
    // percent-encoded (%2F is a slash, %5C a backslash), then the size, the content, the transfer
    // and the scheme. The ftp link ends in a name that would be accepted over http, so its scheme
    // alone decides.
    const Case cases[] = {
        {server.url("/promo/..%2F..%2Fescape.png"), "not a plain file name"},
        {server.url("/promo/%2e%2e%2fescape.png"), "not a plain file name"},
        {server.url("/promo/..%5C..%5Cescape.png"), "not a plain file name"},
        {server.url("/promo/..\\..\\escape.png"), "not a plain file name"},
        {server.url("/promo/.."), "not a plain file name"},
        {server.url("/promo/"), "not a plain file name"},
        {server.url("/promo/.hidden.png"), "not a plain file name"},
        {server.url("/promo/settings.db"), "the game keeps the name"},
        {server.url("/promo/") + std::string(129, 'a'), "not a plain file name"},
        {server.url("/fifty-mb/big.png"), "too large"},
        {server.url("/promo/huge.png"), "not a usable PNG"},
        {server.url("/promo/truncated.png"), "not a usable PNG"},
        {server.url("/promo/page.png"), "not a usable PNG"},
        {server.url("/drip/slow.png"), "not downloaded"},
        {server.url("/status/404/a.png"), "HTTP 404"},
        {server.url("/status/500/a.png"), "HTTP 500"},
        {server.url("/redirect-file/a.png"), "not downloaded"},
        {server.url("/redirect-ftp/a.png"), "not downloaded"},
        {"file:///etc/hostname", "only http and https"},
        {"ftp://127.0.0.1/promo/alpha.png", "only http and https"},
    };
    // A promotion that was shown before stays as it was through every failure.
    download({"market://details?id=alpha"}, {server.url("/promo/alpha.png")});
    panel->showPopUp();
    ASSERT_TRUE(pictureShown());
    // A stored name would make the panel discard any later image for position 0, as the
    // second-list test shows. Without this line a wrongly accepted image could pass unnoticed.
    settings().deleteKey("ImageName_0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        dw::Log::clear();
        const auto began = Clock::now();
        download({"market://details?id=x"}, {c.link});
        // The bound leaves room above the fixture's time-out of 1 s and covers the whole download,
        // frames and sleeps included.
        EXPECT_LT(Clock::now() - began, 4s) << "past the time-out";
        std::vector<dw::LogLine> lines = dw::Log::lines();
        // This has to be a fatal check because the next line reads the second entry.
        ASSERT_EQ(lines.size(), 2u);  // "image " and the refusal
        EXPECT_NE(lines[1].text.find(c.says), std::string::npos) << lines[1].text;
        EXPECT_EQ(settings().getString("ImageName_0"), "");
        EXPECT_EQ(filesInScratch(), std::vector<std::string>{"data/alpha.png"});
        EXPECT_TRUE(pictureShown());
        EXPECT_EQ(shownName(), "alpha.png");
    }
    // From the data folder the first ".." leads to the scratch folder and the second to its
    // parent, which filesInScratch does not cover; hence the look into the system's temporary
    // folder.
    EXPECT_FALSE(fs::exists(scratch / "escape.png"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.png"));
}

TEST_F(PromoPanel, LeavingTheSceneMidDownloadStopsItAtOnce) {
    // With 30 s allowed for the image, an end within 2 s can only come from the destruction and
    // not from the time-out.
    panel->imageTimeoutSeconds = 30.0f;
    panel->PromoLinks({"market://details?id=x"}, {server.url("/drip/slow.png")});
    // A few frames let the download get under way, so that the panel is destroyed in the middle of
    // it.
    for (int k = 0; k < 5; ++k) rt.step(kDt);
    const auto began = Clock::now();
    rt.destroy(panel->object());
    rt.step(kDt);
    EXPECT_LT(Clock::now() - began, 2s);
    EXPECT_EQ(Promo_Image::ins.get(), nullptr);
}

}  // namespace
