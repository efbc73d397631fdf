// Where lines break: the opportunities of each script the game is written in, and the Thai
// descriptions and headlines wrapping inside the boxes that show them without cutting a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiTest.h"
#include "app/GameBoot.h"
#include "engine/core/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "text/LanguageManager.h"
#include "text/MessageTable.h"

using namespace engine;

namespace {

// "a |b" → the text "a b" with a break opportunity before "b".
std::string Marked(const std::u32string& text, const std::vector<bool>& breaks) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (breaks[i]) out += '|';
        Utf8::Append(out, text[i]);
    }
    return out;
}

std::u32string Unmarked(const std::string& marked) {
    std::u32string text = Utf8::Decode(marked);
    std::erase(text, U'|');
    return text;
}

TEST(LineBreaker, BreaksWhereEachScriptAllows) {
    const char* cases[] = {
        // Latin: after spaces and hyphens, never before closing punctuation.
        "Build |a |twenty-|storey |tower, |then |go!",
        "Score: |1,000 |(best |99.5%)",
        // Cyrillic and Vietnamese break like Latin.
        "Город |растёт |(быстро).",
        "Thành |phố |mọc |lên |từng |ngày.",
        // Japanese and Chinese: between characters, never before 。、」ー or after 「.
        "新|し|い|「ビ|ル」|が|建|っ|た。|コー|ヒー",
        "城|市|在|成|长，|新|楼|建|成。",
        // Korean: words stay whole, lines break at spaces.
        "도시가 |자란다. |새 |건물!",
        // Thai: at word boundaries, which no space marks.
        "ภาษา|ไทย|เป็น|ภาษา|ที่|สวย|งาม",
        "กระท่อม|กลม|จาก|โคลน|ริม|แม่น้ำ |มี|หลังคา",
        // A zero-width space marks a break where the writer wants one.
        "Tile\u200B|Rise",
    };
    for (const std::string marked : cases) {
        const std::u32string text = Unmarked(marked);
        EXPECT_EQ(Marked(text, LineBreaker::Opportunities(text)), marked);
    }
    EXPECT_TRUE(LineBreaker::Opportunities(U"").empty());
    EXPECT_EQ(LineBreaker::Opportunities(U"a"), std::vector<bool>{false});
}

// Thai current, with the tables and fonts of the build.
class ThaiWrapTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PlayerPrefs::OpenMemory("t");
        Resources::SetSearchPaths(AssetDirs());
        FontLibrary::Reset();
        GlyphAtlas::Reset();
        languages_ = LanguageManager::Instance();
        languages_->meCurLanguageType = LanguageType::Thailand;
        languages_->mCountryStr = LanguageManager::GetLanguageTypeStr(LanguageType::Thailand);
        languages_->NotifyLanguageChange();
    }
    void TearDown() override {
        FontLibrary::Reset();
        GlyphAtlas::Reset();
        PlayerPrefs::Close();
        UiTest::TearDown();
    }

    // The Thai messages whose ids start with prefix, as shown, longest first.
    std::vector<std::string> Messages(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& [id, data] : languages_->TableOf(LanguageType::Thailand)->GetDic())
            if (id.starts_with(prefix)) out.push_back(ReplaceLineBreakMarks(data.mMessage));
        std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            return Utf8::Decode(a).size() > Utf8::Decode(b).size();
        });
        return out;
    }

    // What goes wrong when the box shows text, or "" when every line is shown, fits the
    // box's width and starts where a line may start (not inside a word).
    static std::string Misfit(Text& box, const std::string& text) {
        box.text = text;
        Frames(1);  // the layout sizes the box to its text
        const Rect rect = box.rectTransform()->rect();
        const TextLayout& layout = box.layout();
        const std::u32string chars = Utf8::Decode(text);
        const std::vector<bool> mayStart = LineBreaker::Opportunities(chars);
        std::vector<size_t> charAt(text.size(), 0);
        for (size_t at = 0, i = 0; at < text.size(); ++i) {
            const size_t from = at;
            Utf8::Next(text, at);
            std::fill(charAt.begin() + static_cast<std::ptrdiff_t>(from),
                      charAt.begin() + static_cast<std::ptrdiff_t>(at), i);
        }
        if (layout.lines.empty() || layout.height > rect.height + 0.01f)
            return "not every line is shown";
        size_t shown = 0;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const TextLine& line = layout.lines[i];
            if (line.width > rect.width + 0.01f)
                return "line " + std::to_string(i) + " is " + std::to_string(line.width) +
                       " wide in a box of " + std::to_string(rect.width);
            if (i > 0 && !line.glyphs.empty() && !mayStart[charAt[line.glyphs.front().cluster]])
                return "line " + std::to_string(i) + " starts inside a word";
            shown += line.glyphs.size();
        }
        TextSettings unwrapped;
        unwrapped.font = box.font;
        unwrapped.fontSize = static_cast<float>(box.drawnFontSize());
        size_t all = 0;
        for (const TextLine& line : TextShaper::Layout(text, unwrapped).lines)
            all += line.glyphs.size();
        if (shown != all) return "the text is cut short";
        return "";
    }

    // The tallest and the widest phone screens the game fits itself to.
    static constexpr int kScreens[][2] = {{1080, 1920}, {1080, 2340}};

    static Text* TextAt(GameObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }

    LanguageManager* languages_ = nullptr;
};

TEST_F(ThaiWrapTest, DescriptionsWrapInsideTheZoomPopupsTextBox) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* popup = Instantiate(Resources::LoadTemplate("Prefabs/UI_prefabs/Popup_Zoomin"),
                                    canvas->transform());
    ASSERT_NE(popup, nullptr);
    Text* box = TextAt(popup, "Scroll View/Viewport/Content/Text");
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> descriptions = Messages("Desc_");
    ASSERT_EQ(descriptions.size(), 112u);
    for (const auto& [width, height] : kScreens) {
        Device::SetScreenSize(width, height);
        for (const std::string& text : descriptions)
            EXPECT_EQ(Misfit(*box, text), "") << width << "x" << height << ": " << text;
        // Some run 76 letters without a space, far wider than the box; the longest takes lines.
        EXPECT_EQ(Misfit(*box, descriptions.front()), "");
        EXPECT_GE(box->layout().lines.size(), 4u) << descriptions.front();
    }
}

TEST_F(ThaiWrapTest, HeadlinesStayInsideTheNewsStrip) {
    // The news label and the objects above it in the game scene, with their rectangles and
    // components as the scene file has them.
    std::ifstream in(*Resources::ResolveFile("Scenes/game.json"));
    nlohmann::json scene = nlohmann::json::parse(in);
    std::function<bool(nlohmann::json&, std::vector<std::string>)> keepPath =
        [&](nlohmann::json& node, std::vector<std::string> path) {
            if (node.value("name", "") != path.front()) return false;
            path.erase(path.begin());
            nlohmann::json kept = nlohmann::json::array();
            for (nlohmann::json& child : node["children"])
                if (!path.empty() && keepPath(child, path)) kept.push_back(child);
            node["children"] = kept;
            return true;
        };
    GameObject* canvas = nullptr;
    for (nlohmann::json& node : scene["objects"])
        if (keepPath(node, {"Canvas", "SafeArea", "Top", "newsfeed"}))
            canvas = Resources::Build(node, nullptr);
    ASSERT_NE(canvas, nullptr);
    Text* box = TextAt(canvas, "SafeArea/Top/newsfeed");
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> headlines = Messages("N_");
    ASSERT_GT(headlines.size(), 500u);
    for (const auto& [width, height] : kScreens) {
        Device::SetScreenSize(width, height);
        for (const std::string& text : headlines)
            EXPECT_EQ(Misfit(*box, text), "") << width << "x" << height << ": " << text;
    }
}

}  // namespace
