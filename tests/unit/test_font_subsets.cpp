// The subset fonts of the build against the build's tables: every character any language
// shows has a glyph in the faces of that language, and fonts.json agrees with the font library
// on each language's chain.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "text/LanguageManager.h"

using engine::Font;
using engine::FontLibrary;

namespace {

// Returns nullopt only when the file can't be opened; an empty file gives an empty string. Binary
// mode keeps font bytes free of line-end translation.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A shaping without the glyph numbers, which the subsetting renumbers.
std::vector<std::array<float, 3>> Positions(const Font& font, const std::string& text) {
    std::vector<Font::ShapedGlyph> glyphs;
    font.Shape(text, 0, text.size(), glyphs);
    std::vector<std::array<float, 3>> out;
    // Keeps glyph order, so comparing two results also compares the number of glyphs: a ligature
    // or mark formed by only one of the faces shows up as a difference.
    for (const auto& g : glyphs) out.push_back({g.xAdvance, g.xOffset, g.yOffset});
    return out;
}

// Pads to at least four digits: 0xE01 becomes U+0E01, while 0x1F600 keeps its five. Even eight
// digits fit the buffer, with "U+" and the terminator.
std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The search paths, the world, the preferences and the font library are shared by the whole
// process, so each test sets them up afresh and puts the paths back.
class FontSubsetTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetSearchPaths below replaces them, or TearDown would restore the
        // wrong list.
        savedPaths_ = engine::Resources::SearchPaths();
        engine::World::Reset();
        engine::PlayerPrefs::OpenMemory("t");
        engine::Resources::SetSearchPaths(AssetDirs());
        FontLibrary::Reset();
        // Fetched anew for each test, after the world reset and with the preferences and asset
        // paths already in place.
        languages_ = LanguageManager::Instance();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        FontLibrary::Reset();
        engine::Resources::SetSearchPaths(savedPaths_);
    }

    // Makes the language current as the language popup does.
    void Pick(LanguageType type) {
        // Type and country name must change together, and before the notification, so that whoever
        // reacts to it sees both new values.
        languages_->meCurLanguageType = type;
        languages_->mCountryStr = LanguageManager::GetLanguageTypeStr(type);
        languages_->NotifyLanguageChange();
    }

    // The characters of text that neither the primary face nor the current chain can draw.
    static std::string Undrawable(const std::string& text, Font* primary) {
        // Collects code points such as "U+0E01 U+0E02 ", once per occurrence. An empty result
        // means that all of the text can be drawn. Although static, the answer depends on the
        // language picked last, through the library's fallback chain.
        std::string missing;
        for (char32_t c : engine::Utf8::Decode(text)) {
            // Line breaks and spaces leave no ink, so a face without glyphs for them is no loss.
            if (c == '\n' || c == ' ') continue;
            Font* face = FontLibrary::FaceFor(c, primary);
            // FaceFor may find no face, or hand back one that lacks the character; both count as
            // missing.
            if (!face || !face->HasGlyph(c)) missing += Hex(c) + " ";
        }
        return missing;
    }

    // Max serves as the count, so the languages must be numbered from 0 without gaps: the loops
    // cast each integer below it to a LanguageType.
    static constexpr int kLanguageCount = static_cast<int>(LanguageType::Max);
    LanguageManager* languages_ = nullptr;
    std::vector<std::string> savedPaths_;
};

TEST_F(FontSubsetTest, EveryMessageOfEveryLanguageHasItsGlyphs) {
    for (const char* primaryName : {FontLibrary::kRegular, FontLibrary::kBold}) {
        Font* primary = FontLibrary::Face(primaryName);
        ASSERT_NE(primary, nullptr) << primaryName;
        for (int i = 0; i < kLanguageCount; ++i) {
            const auto type = static_cast<LanguageType>(i);
            Pick(type);
            const MessageTable* table = languages_->TableOf(type);
            // An empty table would let the loop below pass without checking a single message.
            ASSERT_GT(table->miCount, 0) << languages_->mCountryStr;
            for (const auto& [id, data] : table->GetDic()) {
                EXPECT_EQ(Undrawable(data.mMessage, primary), "")
                    << primaryName << " " << languages_->mCountryStr << " " << id;
            }
        }
    }
}

TEST_F(FontSubsetTest, TheLanguageListDrawsEveryLanguageInAnyLanguage) {
    Font* primary = FontLibrary::Face(FontLibrary::kRegular);
    ASSERT_NE(primary, nullptr);
    // Tries each pair of current and shown language, since the list shows all the names at once
    // while only the current language's fallback chain is active. A Thai name, for one, must be
    // drawable while French is current.
    for (int current = 0; current < kLanguageCount; ++current) {
        Pick(static_cast<LanguageType>(current));
        for (int shown = 0; shown < kLanguageCount; ++shown) {
            const std::string country =
                LanguageManager::GetLanguageTypeStr(static_cast<LanguageType>(shown));
            EXPECT_EQ(Undrawable(languages_->GetMsg("Language", country), primary), "")
                << "the " << country << " button while " << languages_->mCountryStr
                << " is current";
        }
    }
}

TEST_F(FontSubsetTest, TheManifestListsTheChainTheLibraryUses) {
    const auto file = engine::Resources::ResolveFile("Fonts/fonts.json");
    ASSERT_TRUE(file);
    std::ifstream in(*file);
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so fails the next check instead of throwing.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    for (int i = 0; i < kLanguageCount; ++i) {
        const auto type = static_cast<LanguageType>(i);
        const std::string country = LanguageManager::GetLanguageTypeStr(type);
        const nlohmann::json& entry = manifest["languages"][country];
        ASSERT_TRUE(entry.is_object()) << country;
        EXPECT_EQ(entry["language"], LanguageManager::SystemLanguageOf(type));

        // The manifest names files; the library names faces, the Latin one being the primary.
        std::vector<std::string> faces;
        for (const auto& path : entry["chain"]) {
            const std::string p = path.get<std::string>();
            EXPECT_TRUE(engine::Resources::ResolveFile(p)) << p;
            // Takes the text between the first slash and the last dot. For
            // "Fonts/NotoSansThai-Regular.ttf" these are at 5 and 26, so 20 characters from
            // position 6 give "NotoSansThai-Regular".
            const std::string stem = p.substr(p.find('/') + 1, p.rfind('.') - p.find('/') - 1);
            if (stem != "NotoSans-Regular") faces.push_back(stem);
        }
        // The chain follows the current language, so it has to be picked before FallbackChain is
        // read. The vectors are compared in order, because the order decides which face is tried
        // first.
        Pick(type);
        EXPECT_EQ(faces, FontLibrary::FallbackChain()) << country;
    }
}

// The subsets keep the layout tables: Thai marks sit and Latin pairs kern as in the full faces.
TEST_F(FontSubsetTest, SubsetsShapeTheMessagesAsTheSourceFacesDo) {
    // face is the library's name for the subset, source the full font file it is measured against.
    // language chooses the messages to shape, not the current language.
    struct Case {
        const char* face;
        const char* source;
        LanguageType language;
    };
    const Case cases[] = {
        {"NotoSansThai-Regular", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
         LanguageType::Thailand},
        {"NotoSans-Regular", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
         LanguageType::Vietnam},
        {"NotoSans-Regular", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
         LanguageType::France},
    };
    for (const Case& c : cases) {
        std::optional<std::string> bytes = ReadFile(c.source);
        ASSERT_TRUE(bytes) << c.source << " (the build reads it too)";
        // Moves the font data out of bytes, which must not be read after this.
        const auto source = Font::FromBytes(c.face, std::move(*bytes));
        Font* subset = FontLibrary::Face(c.face);
        ASSERT_TRUE(source && subset) << c.face;
        // No language is picked here: each text is shaped by one face directly, so the fallback
        // chain plays no part.
        for (const auto& [id, data] : languages_->TableOf(c.language)->GetDic())
            EXPECT_EQ(Positions(*subset, data.mMessage), Positions(*source, data.mMessage))
                << c.face << " " << id;
    }
}

}  // namespace
