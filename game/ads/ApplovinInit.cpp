/*
 * Wraps the AppLovin SDK, setting the key before initialisation and preloading last; a show
 * without a preloaded ad returns false, so the sequencer moves on to the next network.
 */
#include "game/ads/ApplovinInit.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdsSequence.h"

void ApplovinInit::initialize(const std::string& id) {
    sdk_.setSdkKey(id);
    sdk_.initializeSdk();
    if (AdsSequence* sequencer = AdsSequence::instance.get())
        sdk_.setListenerObject(sequencer->object().name());
    sdk_.preloadInterstitial();
}

bool ApplovinInit::ShowInterstitial() {
    if (!sdk_.hasPreloadedInterstitial()) return false;
    sdk_.showInterstitial();
    return true;
}
