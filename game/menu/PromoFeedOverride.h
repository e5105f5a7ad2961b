#pragma once
// PromoFeedOverride: the promotion feed named on the command line (deepwake --promo-feed URL),
// which replaces the main menu's own for tests and for people who run their own feed. The
// executable installs it as a service; an empty link turns the feed off.

#include <string>
#include <utility>

#include "engine/core/Service.h"

class PromoFeedOverride : public dw::Service {
public:
    explicit PromoFeedOverride(std::string feedLink) : link(std::move(feedLink)) {}

    std::string link;
};
