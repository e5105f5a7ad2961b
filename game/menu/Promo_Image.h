#pragma once
// Promo_Image: the cross-promotion panel. It is handed a list of promotions (a store link and an
// image link each) through PromoLinks, downloads the images one at a time, caches each once as a
// PNG file in the data folder under the last part of its link, and on showPopUp shows a randomly
// drawn promotion the player has not tapped yet. Tapping the picture opens that promotion's store
// link, and a tapped promotion is never shown again.
//
// Everything in a promotion comes from outside and is treated as hostile: the lists are refused
// when their lengths differ or they are too long; an image whose cache name is not a plain file
// name is logged and not cached; downloads are bounded in size and time; the download and the
// PNG decode run on a worker thread, and a failed one leaves the panel as it was. Store links open
// only when they are web or store links. The worker also hands back each cached picture decoded,
// so showing one costs the main thread no decoding.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/ImageCodec.h"
#include "game/common/PromotionPanel.h"

namespace dw {
class DataFolder;
class Image;
class Sprite;
}  // namespace dw

class Promo_Image : public dw::Component, public PromotionPanel {
public:
    /// Most promotions one list may hold; a longer list is refused whole.
    static constexpr std::size_t kMaxPromotions = 50;
    /// What a promotion picture may be: a phone banner, not a poster.
    static constexpr dw::ImageLimits kImageLimits{2048, 2048, 2048u * 2048u * 4u};

    /// The live panel (null while there is none); the ad layer's banner calls reach it as the
    /// live PromotionPanel.
    static inline dw::Ref<Promo_Image> ins;

    /// The picture; its scene object is shown and hidden as the panel.
    dw::Ref<dw::Image> promoImage;
    /// Store links, one per promotion, opened unchanged.
    std::vector<std::string> store_Ids;
    /// Image links, one per promotion.
    std::vector<std::string> img_Links;
    /// Position of the promotion last drawn.
    int random_No = 0;
    /// Draws that hit an already tapped promotion; never reset while the panel lives.
    int clicked = 0;

    /// Limits of one image download.
    int imageMaxBytes = 2 * 1024 * 1024;
    float connectTimeoutSeconds = 10.0f;
    float imageTimeoutSeconds = 20.0f;

    void start() override;
    void onDestroy() override;

    /// Takes the list of promotions, stores it and downloads every image again.
    void PromoLinks(const std::vector<std::string>& storeIds,
                    const std::vector<std::string>& imgLinks);
    /// Shows a random promotion not yet tapped whose image is cached; nothing if there is none.
    void showPopUp() override;
    void destroyPopUp() override;
    /// Opens the store link of the promotion last drawn (the argument is not used), marks it
    /// tapped and hides the panel.
    void playLink(std::string link);

    /// Encodes the image as a PNG file of that name in the data folder, replacing any file of the
    /// name. Safe on any thread. Returns the error, empty on success.
    static std::string SaveTexture(const dw::RgbaImage& texture, const std::string& imgname,
                                   const dw::DataFolder& folder);
    /// The cached image of that name as a sprite over the whole picture; null when there is no
    /// such file or it is not a usable PNG.
    [[nodiscard]] static std::shared_ptr<dw::Sprite> LoadSprite(const std::string& name,
                                                                const dw::DataFolder& folder);

    /// The cache name of an image link: its part after the last "/", or the whole link.
    [[nodiscard]] static std::string cacheNameOf(std::string_view link);
    /// True while the images are being downloaded.
    [[nodiscard]] bool downloading() const;

private:
    /// Decoded pictures kept for showing, at most this many bytes of pixels in all.
    static constexpr std::size_t kReadyBytes = 16u * 1024u * 1024u;

    dw::Routine downloadImages();
    void setShown(bool shown);
    /// Keeps a decoded picture for showing without decoding it again, within kReadyBytes.
    void keepReady(std::shared_ptr<dw::Sprite> picture);
    /// A sprite over the whole decoded picture (any thread); null when it is not a usable PNG.
    static std::shared_ptr<dw::Sprite> spriteOf(std::span<const std::uint8_t> png,
                                                const std::string& name);
    static std::shared_ptr<dw::Sprite> spriteOf(const dw::RgbaImage& image,
                                                const std::string& name);

    std::map<std::string, std::shared_ptr<dw::Sprite>> ready_;
    std::size_t readyBytes_ = 0;
};
