#pragma once
// TeleporterC: a trigger volume that sends the player's creature to another scene. The creature
// and its camera are carried across the load with their state, and the spawn point to put the
// creature on there is written into its status.

#include <string>

#include "engine/core/Component.h"

class TeleporterC : public dw::Component {
public:
    /// The scene to load.
    std::string teleportToMap = "Level1";
    /// The object of that scene whose position and rotation the creature takes.
    std::string spawnPointName = "PlayerSpawn1";

    /// Loads `teleportToMap` (for a button or an animation event).
    void ChangeMap();

    void onTriggerEnter(dw::Collider& other) override;
};
