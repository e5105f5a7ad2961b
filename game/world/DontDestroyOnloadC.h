#pragma once
// DontDestroyOnloadC: a marker without behaviour. Adding it to an object changes nothing; an
// object is kept across scene loads only by the runtime's keepAcrossLoads.

#include "engine/core/Component.h"

class DontDestroyOnloadC : public dw::Component {};
