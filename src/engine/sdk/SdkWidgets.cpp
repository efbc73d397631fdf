/*
 * Builds the common pieces of the SDK screens: a persistent canvas root, a text and a skinned
 * image. Label and Skin add their component to an object the caller already made and return it for
 * further changes, while OverlayRoot creates its own object.
 */
#include "engine/sdk/SdkWidgets.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::sdk {

GameObject* OverlayRoot(const char* name, int sortingOrder) {
    GameObject* root = GameObject::Create(name, nullptr, true);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    DontDestroyOnLoad(root);
    return root;
}

Text* Label(GameObject* g, const std::string& text, int size, Color color, TextAnchor alignment,
            bool bold) {
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->resizeTextForBestFit = true;
    // Size 40 may shrink to 20; size 20 stops at 12, not 10.
    t->resizeTextMinSize = std::max(12, size / 2);
    t->resizeTextMaxSize = size;
    if (bold) t->fontStyle = Text::FontStyle::Bold;
    return t;
}

Image* Skin(GameObject* g, const char* sprite, Color color, bool sliced) {
    Image* image = g->AddComponent<Image>();
    image->set_sprite(SpriteAtlas::LoadSprite(kSkin, sprite));
    image->color = color;
    if (sliced) image->type = Image::Type::Sliced;
    return image;
}

}  // namespace engine::sdk
