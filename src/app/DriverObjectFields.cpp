// What the driver's `find` reports of a widget: the words of its text and the name of its
// picture.
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Hands the driver two readers, which look up a component on the object they are given and return
// its value as JSON. The registration runs as a side effect of initialising kRegistered, so no
// other code has to call it.
const bool kRegistered = [] {
    engine::Driver::AddObjectField("text",
                                   [](engine::GameObject* g) -> std::optional<nlohmann::json> {
                                       if (auto* t = g->GetComponent<engine::Text>())
                                           return nlohmann::json(t->text);
                                       // No value, rather than an empty string, tells an object
                                       // without a Text from one whose text is empty.
                                       return std::nullopt;
                                   });
    engine::Driver::AddObjectField("sprite",
                                   [](engine::GameObject* g) -> std::optional<nlohmann::json> {
                                       if (auto* i = g->GetComponent<engine::Image>())
                                           return nlohmann::json(i->spriteName());
                                       return std::nullopt;
                                   });
    return true;
}();

}  // namespace
