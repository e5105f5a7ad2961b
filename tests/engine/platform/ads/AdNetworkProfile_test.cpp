// Profiles of the stand-in networks: the file format, its errors, and the built-in profile.

#include "engine/platform/ads/AdNetworkProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dw {
namespace {

// Feeds profile text to the parser and looks up networks by name in the result. A network or value
// the file leaves out falls back to the built-in profile, and a file that breaks a rule is refused
// as a whole, with a message that names the file or the place and the reason. The last test takes
// the same path through a real file on disk.
TEST(AdNetworkProfile, AFileSetsTheNetworksItNamesAndLeavesTheOthersBuiltIn) {
    std::string error;
    const char* text = R"json({
        // Audience Network never fills here.
        "comment": "test networks",
        "networks": {
            "Audience Network": {"fill": 0, "load_seconds": 0.25, "failure": "No fill (1001)"},
            "AdMob": {"load_seconds": 3}
        }
    })json";
    // The name only labels error messages; no file is opened. The text also shows that line
    // comments and a "comment" key are accepted.
    auto p = AdNetworkProfiles::parse(text, "nets.json", error);
    ASSERT_TRUE(p) << error;
    EXPECT_FLOAT_EQ(p->of("Audience Network").fill, 0.0f);
    EXPECT_FLOAT_EQ(p->of("Audience Network").loadSeconds, 0.25f);
    EXPECT_EQ(p->of("Audience Network").failure, "No fill (1001)");
    // Falling back works value by value: this entry sets only the load time, so fill keeps its
    // built-in 1.
    EXPECT_FLOAT_EQ(p->of("AdMob").fill, 1.0f);
    EXPECT_FLOAT_EQ(p->of("AdMob").loadSeconds, 3.0f);
    // Not in the file at all, so both values are built in.
    EXPECT_FLOAT_EQ(p->of("Stage Ads").fill, 1.0f);
    EXPECT_FLOAT_EQ(p->of("Stage Ads").loadSeconds, 1.0f);
}

TEST(AdNetworkProfile, WhatIsNotAProfileIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        // A fragment that the message must contain, not the whole of it.
        const char* error;
    };
    // The cases go from the outside in: syntax, top-level keys, network names, then single values.
    // Names are matched by case, so "Admob" is unknown, and a misspelt key such as "fil" is an
    // error, not ignored.
    const Case cases[] = {
        {"{", "nets.json: malformed JSON"},
        {"[]", "nets.json: expected an object"},
        {R"({"network": {}})", "unknown key \"network\""},
        {R"({"networks": []})", "networks: expected an object of networks by name"},
        {R"({"networks": {"Admob": {}}})", "unknown network \"Admob\" (expected one of \"AdMob\""},
        {R"({"networks": {"AdMob": 1}})", "networks/AdMob: expected an object"},
        {R"({"networks": {"AdMob": {"fill": 1.5}}})",
         "networks/AdMob/fill: expected a number from 0 to 1"},
        {R"({"networks": {"AdMob": {"fill": "all"}}})", "networks/AdMob/fill"},
        {R"({"networks": {"AdMob": {"load_seconds": -1}}})", "networks/AdMob/load_seconds"},
        {R"({"networks": {"AdMob": {"load_seconds": 4000}}})", "from 0 to 3600"},
        {R"({"networks": {"AdMob": {"failure": ""}}})", "networks/AdMob/failure"},
        {R"({"networks": {"AdMob": {"fil": 1}}})", "unknown key \"fil\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(AdNetworkProfiles::parse(c.text, "nets.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(AdNetworkProfile, AFileIsReadAndAMissingOneIsNamed) {
    auto dir = std::filesystem::temp_directory_path() / "dw_ad_profiles_test";
    // Does not fail if the directory is already there, so a repeated run can start from leftovers.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "nets.json") << R"({"networks": {"AppLovin": {"fill": 0.5}}})"; }
    std::string error;
    // The stream above is a temporary, destroyed at the end of its statement, so the text is
    // flushed and the file closed before it is read.
    auto p = AdNetworkProfiles::load(dir / "nets.json", error);
    ASSERT_TRUE(p) << error;
    EXPECT_FLOAT_EQ(p->of("AppLovin").fill, 0.5f);
    EXPECT_FALSE(AdNetworkProfiles::load(dir / "none.json", error));
    // The same error string is used again, so this also shows that a failed load fills it in.
    EXPECT_NE(error.find("none.json: cannot be read"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dw
