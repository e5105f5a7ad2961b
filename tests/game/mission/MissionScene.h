#pragma once
// A mission scene built in C++ for the mission controller's tests: the windows, the HUD texts,
// 18 enemy entries, the two diamonds and the player's creature with its health bar, in a scene
// list of main menu (0), loading (1) and mission (2). The runtime steps 1/32 s frames (exact in
// binary, so the clock and the waits land on known frames) on an in-memory settings store.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/combat/HealthBarC.h"
#include "game/mission/gameplay.h"

class MissionScene : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;
    static constexpr int kEnemies = 18;

    MissionScene() {
        gameplay::resetTallies();
        dw::Log::clear();
        dw::Log::setEcho(false);
        rt.scenes().add("mainmenu", [](dw::Runtime& r) { r.createObject("MenuRoot"); });
        rt.scenes().add("loading", [](dw::Runtime& r) { r.createObject("LoadingRoot"); });
        rt.scenes().add("mission", [this](dw::Runtime& r) { buildMission(r); });
    }
    ~MissionScene() override { gameplay::resetTallies(); }

    /// A stored game that has already started a mission, now at `level`.
    void storedLevel(int level, int score = 0) {
        settings().setInt("StartLevel", 2);
        settings().setInt("Level", level);
        settings().setInt("Totalscore", score);
    }
    /// Loads the mission scene and runs its first frame.
    gameplay& startMission() {
        EXPECT_TRUE(rt.loadSceneNow(gameplay::kMissionScene)) << rt.lastSceneError();
        frames(1);
        return controller();
    }

    void frames(int n) {
        for (int k = 0; k < n; ++k) rt.step(kDt);
    }
    /// Steps whole frames until at least `seconds` of game time have passed.
    void advance(float seconds) { frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }

    gameplay& controller() {
        gameplay* g = rt.findObjectOfType<gameplay>();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    dw::Settings& settings() { return rt.service<dw::Settings>(); }
    bool shown(const char* name) {
        dw::SceneObject* o = rt.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* name) {
        dw::SceneObject* o = rt.findIncludingInactive(name);
        return o ? o->getComponent<dw::Text>()->text : "<missing>";
    }
    HealthBarC& healthBar() {
        return *rt.findIncludingInactive("Player")->getComponent<HealthBarC>();
    }
    float timeScale() { return rt.time().timeScale(); }

    /// Time limit of every mission in the built scene (seconds).
    std::vector<float> limits = std::vector<float>(gameplay::kMissionCount, 120.0f);
    /// The scene names the creature in `Whale`; a spawned creature leaves it empty.
    bool whaleInScene = true;
    dw::Runtime rt;

private:
    void buildMission(dw::Runtime& r) {
        dw::SceneObject& root = r.createObject("Mission");
        gameplay& g = root.addComponent<gameplay>();
        auto child = [&](const char* name, dw::Transform* parent = nullptr) -> dw::SceneObject& {
            return r.createObject(name, parent);
        };
        dw::SceneObject& canvases = child("AllCanvases");
        g.AllCanvases = canvases;
        g.totalScoreScene = child("ScoreText", &canvases.transform()).addComponent<dw::Text>();
        g.Timetext = child("TimeText", &canvases.transform()).addComponent<dw::Text>();
        for (int m = 1; m <= gameplay::kMissionCount; ++m) {
            std::string name = "Mission" + std::to_string(m);
            dw::SceneObject& t = r.createObject(name, &canvases.transform());
            t.addComponent<dw::Text>().text = "Text of mission " + std::to_string(m);
            t.setActive(false);
            g.texts.emplace_back(t.getComponent<dw::Text>());
        }
        g.Success = child("Success");
        g.fail = child("Fail");
        g.pause = child("Pause");
        g.cfpp = child("cfpp");
        g.Map = child("Map");
        g.SceneCam = child("SceneCam");
        for (int e = 0; e < kEnemies; ++e)
            g.Enemy.emplace_back(child(("Enemy" + std::to_string(e)).c_str()));
        for (int d = 0; d < 2; ++d) {
            dw::SceneObject& diamond = child(("Diamond" + std::to_string(d)).c_str());
            diamond.setActive(false);
            g.diamonds.emplace_back(diamond);
        }
        dw::SceneObject& player = child("Player");
        player.setTag("Player");
        player.addComponent<HealthBarC>();
        if (whaleInScene) g.Whale.emplace_back(player.transform());
        g.totalTime = limits;
    }
};
