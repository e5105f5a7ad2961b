#pragma once
// adAvailable: keeps the button on its own object clickable only while a rewarded video is
// ready. It also holds the two reward status strings that the network adapters write and the
// sequencer's reload step reads: the load state of the Stage Ads and the AdMob rewarded videos.

#include <string>

#include "engine/core/Component.h"

class adAvailable : public dw::Component {
public:
    static inline const std::string kFailed = "Failed";
    static inline const std::string kLoaded = "Loaded";
    /// Written by the AdMob adapter after it asked for a reload.
    static inline const std::string kCalled = "called";

    /// "Failed" until a readiness check finds the Stage Ads rewarded video ready.
    static std::string StageRewardLoaded;
    /// "Failed", "Loaded", or "called" after a reload request.
    static std::string AdmobRewardLoaded;

    /// Puts both strings back to "Failed".
    static void resetStatus();
    /// Writes a status string; one that becomes "Loaded" tells the event hub a rewarded video is
    /// available.
    static void setStatus(std::string& status, const std::string& value);

    /// Interactable once a source reports "Loaded"; not interactable while Stage Ads has
    /// failed and AdMob has failed or is reloading; otherwise as it was.
    void update() override;
};
