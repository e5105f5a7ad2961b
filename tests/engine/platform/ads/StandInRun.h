#pragma once
// A runtime with the ad stand-ins for their tests: 1/32 s frames (exact in binary, so load
// times land on known frames), calls on the SDK thread flushed as in a headless run, and a
// record of what the listeners heard and on which thread.

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdSdks.h"
#include "engine/platform/ads/AdStandIns.h"

class StandInRun : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    StandInRun() {
        dw::Log::clear();
        dw::Log::setEcho(false);
        configure({});
    }

    /// Every network fills after `loadSeconds` unless `profiles` says otherwise.
    void configure(dw::AdNetworkProfiles profiles, std::uint64_t seed = 1) {
        dw::AdStandInConfig config;
        config.profiles = std::move(profiles);
        config.seed = seed;
        config.flushCallbacks = true;
        host().configure(std::move(config));
    }
    static dw::AdNetworkProfiles everyNetwork(float fill, float loadSeconds,
                                              const std::string& failure = "No fill") {
        dw::AdNetworkProfiles p;
        for (const char* n : dw::adnetwork::kAll) p.set(n, {fill, loadSeconds, failure});
        return p;
    }

    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }
    /// Whole frames until at least `seconds` of unscaled time have passed.
    void advance(float seconds) { frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }

    dw::AdStandIns& host() { return rt.service<dw::AdStandIns>(); }
    dw::AdSdks& sdks() { return rt.service<dw::AdSdks>(); }

    /// What a listener heard, recorded from the SDK thread.
    struct Heard {
        std::mutex mutex;
        std::vector<std::string> events;
        std::vector<std::thread::id> threads;
        void add(std::string event) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(event));
            threads.push_back(std::this_thread::get_id());
        }
        std::vector<std::string> list() {
            std::lock_guard lock(mutex);
            return events;
        }
        bool allOffThread(std::thread::id main) {
            std::lock_guard lock(mutex);
            for (auto id : threads) {
                if (id == main) return false;
            }
            return true;
        }
    };

    dw::Runtime rt;
};
