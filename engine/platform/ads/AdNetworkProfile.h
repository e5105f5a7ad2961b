#pragma once
// AdNetworkProfile: how a stand-in ad network behaves on this machine, where no real network
// can be reached: the share of load requests it fills, how long a load takes, and the message
// a load that goes unfilled fails with. The profiles come from a small JSON file, the shipped
// content/ads/networks.json or the one `deepwake --ad-networks FILE` names:
//
//   {"networks": {"AdMob": {"fill": 1.0, "load_seconds": 1.0, "failure": "No fill"}, ...}}
//
// A network the file leaves out keeps the built-in profile (fills every load after 1 s).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

/// The stand-in networks, by the names their cards show.
namespace adnetwork {
inline constexpr const char* kAdmob = "AdMob";
inline constexpr const char* kAudienceNetwork = "Audience Network";
inline constexpr const char* kStageAds = "Stage Ads";
inline constexpr const char* kApplovin = "AppLovin";
inline constexpr const char* kAll[] = {kAdmob, kAudienceNetwork, kStageAds, kApplovin};
}  // namespace adnetwork

struct AdNetworkProfile {
    /// Share of loads that fill, 0 to 1.
    float fill = 1.0f;
    /// Seconds from a load request to its result, on the unscaled game clock.
    float loadSeconds = 1.0f;
    /// The message of a load that goes unfilled.
    std::string failure = "No fill";
};

class AdNetworkProfiles {
public:
    /// Longest load a file may ask for: an hour.
    static constexpr float kMaxLoadSeconds = 3600.0f;

    /// Every network with the built-in profile.
    AdNetworkProfiles() = default;

    /// Reads a profile file; nullopt with `error` ("FILE: networks/AdMob/fill: ...") when it
    /// cannot be read or says something that is not a profile.
    static std::optional<AdNetworkProfiles> load(const std::filesystem::path& file,
                                                 std::string& error);
    /// The same from the file's text; `source` names it in errors.
    static std::optional<AdNetworkProfiles> parse(std::string_view text, std::string_view source,
                                                  std::string& error);

    /// The profile of a network (the built-in one for a network no file named).
    [[nodiscard]] const AdNetworkProfile& of(std::string_view network) const;
    void set(std::string_view network, AdNetworkProfile profile);

private:
    struct Entry {
        std::string network;
        AdNetworkProfile profile;
    };
    std::vector<Entry> entries_;
    AdNetworkProfile builtIn_;
};

}  // namespace dw
