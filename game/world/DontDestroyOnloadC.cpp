/*
 * Registers the component with no fields, as it holds no data.
 */
#include "game/world/DontDestroyOnloadC.h"

#include "engine/content/ComponentRegistry.h"

DW_COMPONENT(DontDestroyOnloadC) {}
