/*
 * Binds GuiStyle's fields and the text alignments to the names that scene data uses for them.
 */
#include "engine/gui/GuiStyle.h"

#include "engine/content/ComponentRegistry.h"

namespace dw {

// Alignments are matched by name, so the enum's numeric values can change without touching scene
// files, but these strings cannot.
DW_ENUM(TextAlignment, {{"UpperLeft", TextAlignment::UpperLeft},
                        {"UpperCenter", TextAlignment::UpperCenter},
                        {"UpperRight", TextAlignment::UpperRight},
                        {"MiddleLeft", TextAlignment::MiddleLeft},
                        {"MiddleCenter", TextAlignment::MiddleCenter},
                        {"MiddleRight", TextAlignment::MiddleRight},
                        {"LowerLeft", TextAlignment::LowerLeft},
                        {"LowerCenter", TextAlignment::LowerCenter},
                        {"LowerRight", TextAlignment::LowerRight}});

// Each string is the key of a record field; renaming one breaks the scene files that set it.
DW_RECORD(GuiStyle) {
    r.field("fontSize", &GuiStyle::fontSize)
        .field("color", &GuiStyle::color)
        .field("alignment", &GuiStyle::alignment)
        .field("wordWrap", &GuiStyle::wordWrap)
        .field("background", &GuiStyle::background)
        .field("outline", &GuiStyle::outline);
}

}  // namespace dw
