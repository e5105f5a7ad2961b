#pragma once
// CharacterMotorSliding: sliding down slopes too steep to walk.

struct CharacterMotorSliding {
    bool enabled = true;
    /// Speed of the slide, units per second.
    float slidingSpeed = 15.0f;
    /// Share of the sideways part of the move request kept while sliding.
    float sidewaysControl = 1.0f;
    /// Share of the along-the-slope part of the move request kept while sliding.
    float speedControl = 0.4f;
};
