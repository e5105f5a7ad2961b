/*
 * Walks the runtime's objects and pairs each text with its object's path; an object with two
 * enabled texts gives two entries with the same path.
 */
#include "engine/ui/UiTexts.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace dw {

std::vector<std::pair<std::string, std::string>> activeUiTexts(const Runtime& runtime) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& o : runtime.objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (const Text* t : o->getComponents<Text>()) {
            if (t->enabled()) out.emplace_back(o->path(), t->text);
        }
    }
    return out;
}

}  // namespace dw
