/*
 * Reads settings for ad networks from JSON and answers lookups by network name. load() reads the
 * file and passes its text to parse(), which checks each network name, lets readProfile() fill a
 * profile and stores it with set(). The first problem stops the reading: the caller gets nullopt
 * and an `error` that says where it is, never a half-filled set. of() falls back to a built-in
 * profile for a network without an entry.
 */
#include "engine/platform/ads/AdNetworkProfile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace dw {
namespace {

bool knownNetwork(std::string_view name) {
    for (const char* n : adnetwork::kAll) {
        if (name == n) return true;
    }
    return false;
}

std::string networkList() {
    std::string out;
    // Joins the names as "a", "b" for the error message; the comma is added only once `out` holds
    // something.
    for (const char* n : adnetwork::kAll)
        out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return out;
}

// Reads one network's entry; false with `error` set to what is wrong and where.
bool readProfile(const nlohmann::json& entry, const std::string& at, AdNetworkProfile& out,
                 std::string& error) {
    if (!entry.is_object()) {
        error = at + ": expected an object with fill, load_seconds and failure";
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        // Skipped at every level of the document, so a note can sit beside the settings although
        // other unknown keys are errors.
        if (key == "comment") continue;
        if (key == "fill") {
            // The type test must come first, because get<double>() throws on a value that is not a
            // number. Both ends of the range are allowed, so 0 and 1 pass and 1.5 is refused.
            if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                value.get<double>() < 0.0 || value.get<double>() > 1.0) {
                error = at + "/fill: expected a number from 0 to 1";
                return false;
            }
            out.fill = value.get<float>();
        } else if (key == "load_seconds") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                value.get<double>() < 0.0 ||
                value.get<double>() > AdNetworkProfiles::kMaxLoadSeconds) {
                error = at + "/load_seconds: expected a number of seconds from 0 to 3600";
                return false;
            }
            out.loadSeconds = value.get<float>();
        } else if (key == "failure") {
            // get_ref throws on a value of another type, so is_string() guards it. An empty text
            // is refused too.
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                error = at + "/failure: expected the text of a failed load";
                return false;
            }
            out.failure = value.get<std::string>();
        } else {
            error = at + ": unknown key \"" + key + "\" (expected fill, load_seconds, failure)";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<AdNetworkProfiles> AdNetworkProfiles::load(const std::filesystem::path& file,
                                                         std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

std::optional<AdNetworkProfiles> AdNetworkProfiles::parse(std::string_view text,
                                                          std::string_view source,
                                                          std::string& error) {
    const std::string where(source);
    std::optional<nlohmann::json> doc;
    try {
        // The `true` makes malformed text throw, which the catch turns into an error message;
        // comments in the JSON are skipped.
        doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        error = where + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
    if (!doc->is_object()) {
        error = where + ": expected an object {\"networks\": {...}}";
        return std::nullopt;
    }
    AdNetworkProfiles profiles;
    for (const auto& [key, value] : doc->items()) {
        if (key == "comment") continue;
        if (key != "networks") {
            error = where + ": unknown key \"" + key + "\" (expected networks)";
            return std::nullopt;
        }
        if (!value.is_object()) {
            error = where + ": networks: expected an object of networks by name";
            return std::nullopt;
        }
        for (const auto& [network, entry] : value.items()) {
            if (network == "comment") continue;
            if (!knownNetwork(network)) {
                error = where + ": networks: unknown network \"" + network +
                        "\" (expected one of " + networkList() + ")";
                return std::nullopt;
            }
            // Starts from the defaults for each network, so an entry that gives only "fill" keeps
            // the default load time and failure text.
            AdNetworkProfile profile;
            // The path grows on the way down: for source "a.json" and network "x", a bad fill is
            // reported as "a.json: networks/x/fill: expected a number from 0 to 1".
            if (!readProfile(entry, where + ": networks/" + network, profile, error))
                return std::nullopt;
            profiles.set(network, std::move(profile));
        }
    }
    return profiles;
}

// A match is a reference into entries_, so it must not be kept beyond the life of this object.
const AdNetworkProfile& AdNetworkProfiles::of(std::string_view network) const {
    for (const Entry& e : entries_) {
        if (e.network == network) return e.profile;
    }
    return builtIn_;
}

// Replaces the profile of a name already present, which keeps one entry per network. The name is
// not checked here; parse() does that before it calls.
void AdNetworkProfiles::set(std::string_view network, AdNetworkProfile profile) {
    for (Entry& e : entries_) {
        if (e.network == network) {
            e.profile = std::move(profile);
            return;
        }
    }
    entries_.push_back({std::string(network), std::move(profile)});
}

}  // namespace dw
