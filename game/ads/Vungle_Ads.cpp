/*
 * Gives the adapter an init that ignores both ids and leaves the object unchanged.
 */
#include "game/ads/Vungle_Ads.h"

void Vungle_Ads::init(const std::string&, const std::string&) {}
