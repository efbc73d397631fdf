// Memory of the interface's glyph atlas once every message of all fifteen language tables
// has been drawn: each message goes into one wide interface text, in the regular and the bold
// face the screens use, with the font fallback chain the game sets for the table's language,
// and the interface is built as for a drawn frame (Text, TextShaper, GlyphAtlas), which
// renders each new glyph's distance field into the atlas. Counted are the atlas's pixels and
// the texture that mirrors them for the renderer, each width × height × 1 byte (R8); a drawn
// game also holds one GPU texture of the same size, which this program, having no GL context,
// does not make. The atlas grows to 1024 × 4096 at
// most and starts afresh when a glyph finds no room ("overflows" counts how often), so the
// figure is bounded by design; "glyphs" is what it holds at the end. Goal: under 32 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlasTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "text/LanguageManager.h"
#include "text/MessageTable.h"

using namespace engine;

namespace {

// A text wide and tall enough for the longest message, none of it cut off.
Text* MakeLabel() {
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    auto* frame = static_cast<RectTransform*>(canvas->transform());
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvas->transform(), true);
    static_cast<RectTransform*>(label->transform())->sizeDelta = {1000, 1800};
    Text* text = label->AddComponent<Text>();
    text->fontSize = 40;
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    return text;
}

size_t BytesPerTexel(const Texture& t) { return t.format() == Texture::Format::R8 ? 1 : 4; }

void BM_FontAtlasMemory(benchmark::State& state) {
    World::Reset();
    PlayerPrefs::OpenMemory("bench");
    Resources::SetSearchPaths(AssetDirs());
    Device::SetScreenSize(1080, 1920);
    const LanguageManager* languages = LanguageManager::Instance();
    if (languages->GetMsg("Language").empty())
        state.SkipWithError("the build's tables are missing");
    Text* text = MakeLabel();
    UiDrawList list;
    int64_t overflows = 0;
    for (auto _ : state) {
        GlyphAtlas::Reset();
        // Entries are thrown away only when the atlas overflows and is cleared.
        const uint64_t fresh = GlyphAtlas::Instance().generation();
        for (int l = 0; l < static_cast<int>(LanguageType::Max); ++l) {
            const auto language = static_cast<LanguageType>(l);
            FontLibrary::SetFallbackChain(LanguageManager::SystemLanguageOf(language));
            for (const auto& [id, message] : languages->TableOf(language)->GetDic())
                for (const char* face : {FontLibrary::kRegular, FontLibrary::kBold}) {
                    text->text = ReplaceLineBreakMarks(message.mMessage);
                    text->font = face;
                    list.Clear();
                    BuildInterfaceDrawList(list);
                }
        }
        overflows = static_cast<int64_t>(GlyphAtlas::Instance().generation() - fresh);
    }
    const GlyphAtlas& atlas = GlyphAtlas::Instance();
    // The atlas's own pixels and the texture that mirrors them for drawing.
    const Texture& texture = GlyphAtlasTexture::Get();
    state.counters["atlas_bytes"] = static_cast<double>(
        atlas.pixels().size() + static_cast<size_t>(texture.width()) *
                                    static_cast<size_t>(texture.height()) * BytesPerTexel(texture));
    state.counters["atlas_width"] = atlas.width();
    state.counters["atlas_height"] = atlas.height();
    state.counters["glyphs"] = static_cast<double>(atlas.glyphCount());
    state.counters["overflows"] = static_cast<double>(overflows + atlas.overflowed());
    World::Reset();
    PlayerPrefs::Close();
    FontLibrary::Reset();
    GlyphAtlas::Reset();
    Device::Reset();
}
BENCHMARK(BM_FontAtlasMemory)->Unit(benchmark::kMillisecond);

}  // namespace
