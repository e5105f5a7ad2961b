#pragma once
// indexinfo: looks up the scene's mission controller and character store when it starts. Its
// numbers are scene data that nothing reads, and its two button operations do nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class gameplay;
class inappurchase;

class indexinfo : public dw::Component {
public:
    /// The scene's mission controller (null when the scene has none).
    dw::Ref<gameplay> gp;
    /// The scene's character store (null when the scene has none).
    dw::Ref<inappurchase> inapp;
    int Indexno = 0;
    int Textureno = 0;

    void start() override;
    void button1();
    void button2();
};
