/*
 * Caches promotion pictures as PNG files and shows a randomly drawn one that has not been tapped.
 * PromoLinks stores the list and restarts the download routine, which fetches one image at a time
 * and keeps decoded sprites in ready_. showPopUp draws a position and takes its sprite from memory
 * or from the file; playLink opens that position's store link and marks it tapped. The settings
 * are keyed by position in the list, while ready_ is keyed by file name, and the stored image name
 * connects the two.
 */
#include "game/menu/Promo_Image.h"

#include <chrono>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "game/common/SettingKeys.h"

DW_COMPONENT(Promo_Image) {
    c.field("promoImage", &Promo_Image::promoImage)
        .field("store_Ids", &Promo_Image::store_Ids)
        .field("img_Links", &Promo_Image::img_Links)
        .field("random_No", &Promo_Image::random_No)
        .field("clicked", &Promo_Image::clicked)
        .field("imageMaxBytes", &Promo_Image::imageMaxBytes)
        .field("connectTimeoutSeconds", &Promo_Image::connectTimeoutSeconds)
        .field("imageTimeoutSeconds", &Promo_Image::imageTimeoutSeconds)
        .message("showPopUp", &Promo_Image::showPopUp)
        .message("destroyPopUp", &Promo_Image::destroyPopUp)
        .message("playLink", &Promo_Image::playLink);
}

namespace {

constexpr const char* kDownloadRoutine = "download";

std::chrono::milliseconds millisecondsOf(float seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0f));
}

// What the worker made of one downloaded image.
struct CachedImage {
    // The worker fills this in and the routine reads it after the transfer. Both members stay
    // empty when an already cached file cannot be read.
    std::string error;                    // why the image was not cached; empty once it is
    std::shared_ptr<dw::Sprite> picture;  // the cached picture, ready to show
};

}  // namespace

// Announces this panel as the live one and begins hidden; onDestroy makes the matching leave call.
void Promo_Image::start() {
    ins = this;
    PromotionPanel::setLive(this);
    setShown(false);
}

void Promo_Image::onDestroy() {
    PromotionPanel::leave(this);
}

// --- [SECTION] The list and its downloads ------------------------------------------------------

void Promo_Image::PromoLinks(const std::vector<std::string>& storeIds,
                             const std::vector<std::string>& imgLinks) {
    // Both checks come before any state changes, so a refused list leaves the previous one and its
    // running downloads alone.
    if (storeIds.size() != imgLinks.size()) {
        dw::Log::warning("Promotions refused: {} store links but {} image links", storeIds.size(),
                         imgLinks.size());
        return;
    }
    if (storeIds.size() > kMaxPromotions) {
        dw::Log::warning("Promotions refused: {} of them, at most {}", storeIds.size(),
                         kMaxPromotions);
        return;
    }
    dw::Settings& settings = runtime().service<dw::Settings>();
    store_Ids = storeIds;
    img_Links = imgLinks;
    for (std::size_t i = 0; i < store_Ids.size(); ++i) {
        const int n = static_cast<int>(i);
        settings.setString(settingkeys::storeLink(n), store_Ids[i]);
        settings.setString(settingkeys::imgLink(n), img_Links[i]);
    }
    dw::Log::info("image ");
    // The old run holds its own copy of the previous links and would go on storing names under
    // these same positions, so it is stopped before the new one starts.
    stopRoutine(kDownloadRoutine);
    startRoutine(downloadImages(), kDownloadRoutine);
}

bool Promo_Image::downloading() const {
    // True from PromoLinks until the last image is handled; PromoFeed waits on this before it asks
    // for a pop-up.
    return isRoutineRunning(kDownloadRoutine);
}

// One request at a time, in list order. The worker decodes each image and writes its cache file,
// so the main thread only starts requests and stores names.
dw::Routine Promo_Image::downloadImages() {
    dw::Settings& settings = runtime().service<dw::Settings>();
    // The worker writes through its own copy: it may still run while the scene goes.
    auto folder = std::make_shared<const dw::DataFolder>(runtime().service<dw::DataFolder>());
    dw::WebRequestOptions options;
    options.connectTimeout = millisecondsOf(connectTimeoutSeconds);
    options.totalTimeout = millisecondsOf(imageTimeoutSeconds);
    // A negative limit is turned into 0, as a cast would make it enormous.
    options.maxBodyBytes = static_cast<std::size_t>(imageMaxBytes > 0 ? imageMaxBytes : 0);

    // Walks a private copy, so a change to img_Links while the routine is suspended cannot upset
    // the index.
    const std::vector<std::string> links = img_Links;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const int n = static_cast<int>(i);
        const std::string name = cacheNameOf(links[i]);
        // An image is cached once and never refreshed, even when its link changes.
        const bool cached = !settings.getString(settingkeys::imageName(n)).empty();
        // The name comes from the link's text and is about to become a file in the data folder, so
        // anything but a plain name is refused. Entries already cached skip this, because they
        // read the stored name instead.
        if (!cached && !dw::DataFolder::isSafeFileName(name)) {
            dw::Log::warning("Promotion image {} not cached: \"{}\" is not a plain file name", n,
                             dw::printable(name));
            continue;
        }
        // Writing under a reserved name would replace one of the game's own files.
        if (!cached && folder->isReservedName(name)) {
            dw::Log::warning("Promotion image {} not cached: the game keeps the name \"{}\"", n,
                             dw::printable(name));
            continue;
        }

        // The worker also decodes the cached picture, so showing it costs the main thread nothing.
        const std::string cachedName = settings.getString(settingkeys::imageName(n));
        // A fresh result for each link, shared by the hook and this routine so that it outlives
        // whichever ends first.
        auto result = std::make_shared<CachedImage>();
        options.afterTransfer = [result, folder, name, cachedName](dw::WebResponse& response) {
            if (!cachedName.empty()) {
                // Downloaded again, and discarded: the picture shown is the cached one.
                dw::FileReadResult file = folder->readFile(cachedName);
                // A failed read leaves the picture null and sets no error; keepReady ignores null,
                // and showPopUp will try the file again.
                if (file.ok()) result->picture = spriteOf(file.bytes, cachedName);
                return;
            }
            // Decoding before saving means that a body which is not a PNG, or exceeds
            // kImageLimits, never reaches the folder.
            dw::ImageDecodeResult decoded = dw::ImageCodec::decodePng(response.body, kImageLimits);
            if (!decoded.ok()) {
                result->error = "not a usable PNG image: " + decoded.error;
                return;
            }
            // Saves a new PNG encoded from the decoded pixels, not the bytes received. An empty
            // string means success.
            result->error = SaveTexture(decoded.image, name, *folder);
            if (result->error.empty()) result->picture = spriteOf(decoded.image, name);
        };
        dw::WebResponse response = co_await dw::webGet(runtime(), links[i], options);
        if (!response.ok()) {
            dw::Log::warning("Promotion image {} not downloaded: {}", n, response.error);
            // A failed transfer costs this image alone; the loop goes on with the next link.
            continue;
        }
        // ready_ and its byte count are changed here, after the transfer, and not in the hook, so
        // they need no lock.
        keepReady(result->picture);
        // The name was stored in an earlier run, so there is nothing left to record.
        if (!cachedName.empty()) continue;
        if (!result->error.empty()) {
            dw::Log::warning("Promotion image {} not cached: {}", n, result->error);
            continue;
        }
        // The name is stored once its file is written, so a stored name always has a file.
        settings.setString(settingkeys::imageName(n), name);
        dw::Log::info("Promotion image {} cached as {}", n, name);
    }
}

// Holds decoded pictures in memory up to kReadyBytes in total. A picture of the same name replaces
// the old one, and its bytes are subtracted first so that they are not counted twice. Nothing else
// is evicted: when a picture does not fit, it is the newcomer that is left out.
void Promo_Image::keepReady(std::shared_ptr<dw::Sprite> picture) {
    if (!picture) return;
    // Counts decoded pixels, not PNG size: at four bytes a pixel, 512 by 256 counts as 524288
    // bytes.
    const std::size_t bytes = picture->texture()->pixels().size() * sizeof(dw::Rgba8);
    auto it = ready_.find(picture->name());
    if (it != ready_.end()) {
        readyBytes_ -= it->second->texture()->pixels().size() * sizeof(dw::Rgba8);
        ready_.erase(it);
    }
    if (readyBytes_ + bytes > kReadyBytes) return;  // shown from its file instead
    readyBytes_ += bytes;
    ready_.emplace(picture->name(), std::move(picture));
}

// Keeps what follows the last slash: "art/alpha.png" gives "alpha.png". A link without a slash is
// used whole, one ending in a slash gives an empty name, and a query string would stay in the
// name.
std::string Promo_Image::cacheNameOf(std::string_view link) {
    std::size_t slash = link.rfind('/');
    return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

// --- [SECTION] Showing and tapping -------------------------------------------------------------

void Promo_Image::showPopUp() {
    dw::Log::info("In");
    if (img_Links.empty()) return;  // no list yet in this scene
    const dw::Settings& settings = runtime().service<dw::Settings>();
    const int count = static_cast<int>(img_Links.size());
    // Draws repeat; `clicked` counts across calls, so a panel whose promotions are mostly tapped
    // may give up while untapped ones remain.
    while (true) {
        const int r = runtime().random().range(0, count);
        // Recorded before the checks because playLink acts on the last position drawn.
        random_No = r;
        if (settings.getInt(settingkeys::imageClick(r)) != 1) {
            dw::Log::info("Not Clicked");
            const std::string name = settings.getString(settingkeys::imageName(r));
            // Ends the call instead of drawing again, so an uncached pick shows nothing this time.
            if (name.empty()) return;  // not cached (yet)
            const dw::DataFolder& folder = runtime().service<dw::DataFolder>();
            std::shared_ptr<dw::Sprite> sprite;
            // The file must still exist even when the sprite is in memory; if it was deleted,
            // LoadSprite returns null as well and the promotion is not shown.
            if (auto it = ready_.find(name); it != ready_.end() && folder.exists(name)) {
                sprite = it->second;
            } else {
                sprite = LoadSprite(name, folder);
                // Passes a copy of the pointer, so this sprite can be shown even if the memory
                // limit turns it away.
                keepReady(sprite);
            }
            if (sprite && promoImage) {
                setShown(true);
                promoImage->sprite = std::move(sprite);
            }
            return;
        }
        dw::Log::info("Clicked");
        ++clicked;
        // With three promotions and the counter at 0, the third draw that lands on a tapped one
        // ends the call.
        if (clicked >= count) return;
    }
}

// Ignores its argument and uses random_No, so the link opened belongs to the promotion last drawn.
void Promo_Image::playLink(std::string /*link*/) {
    // Covers a position outside the current list, for instance after a shorter list has replaced
    // the one drawn from.
    if (random_No >= 0 && random_No < static_cast<int>(store_Ids.size())) {
        dw::LinkOpener::openLink(store_Ids[static_cast<std::size_t>(random_No)]);
        // The value 1 is what showPopUp tests, so this position is passed over in later draws.
        runtime().service<dw::Settings>().setInt(settingkeys::imageClick(random_No), 1);
    }
    destroyPopUp();
}

// Hides the panel and destroys nothing; showPopUp can bring it back.
void Promo_Image::destroyPopUp() {
    setShown(false);
}

void Promo_Image::setShown(bool shown) {
    if (promoImage) promoImage->object().setActive(shown);
}

// --- [SECTION] Cache files ---------------------------------------------------------------------

std::string Promo_Image::SaveTexture(const dw::RgbaImage& texture, const std::string& imgname,
                                     const dw::DataFolder& folder) {
    // Returns the encoder's error, or whatever writeFile reports; the caller treats an empty
    // string as success and then stores the name.
    dw::ImageEncodeResult png = dw::ImageCodec::encodePng(texture);
    if (!png.ok()) return png.error;
    return folder.writeFile(imgname, png.bytes);
}

std::shared_ptr<dw::Sprite> Promo_Image::LoadSprite(const std::string& name,
                                                    const dw::DataFolder& folder) {
    if (!folder.exists(name)) return nullptr;
    dw::FileReadResult file = folder.readFile(name);
    // A missing, unreadable or undecodable file all give null, which showPopUp takes as nothing to
    // show.
    return file.ok() ? spriteOf(file.bytes, name) : nullptr;
}

std::shared_ptr<dw::Sprite> Promo_Image::spriteOf(std::span<const std::uint8_t> png,
                                                  const std::string& name) {
    // Cache files are decoded under the same limits as downloads, so a file changed on disk cannot
    // bring in a larger picture.
    dw::ImageDecodeResult decoded = dw::ImageCodec::decodePng(png, kImageLimits);
    return decoded.ok() ? spriteOf(decoded.image, name) : nullptr;
}

std::shared_ptr<dw::Sprite> Promo_Image::spriteOf(const dw::RgbaImage& image,
                                                  const std::string& name) {
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The texture's name gets a prefix, but the sprite keeps the bare file name, because keepReady
    // and showPopUp use that as the key of ready_.
    auto texture = dw::Texture2D::fromRgbaBytes("promo " + name, width, height, image.pixels.data(),
                                                image.pixels.size());
    texture->mipmaps = false;
    // Clamping stops filtering at the border from blending in pixels of the opposite edge.
    texture->wrap = dw::TextureWrap::Clamp;
    return std::make_shared<dw::Sprite>(
        name, texture, dw::Vec4{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}
