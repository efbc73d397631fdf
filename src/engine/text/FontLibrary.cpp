/*
 * Keeps the open font faces by name and picks, character by character, the face that draws it: the
 * primary face if it has the character, else the first in an ordered chain that does. Everything
 * lives in one state object that is built on first use. A face is looked up among the open ones,
 * then among the known missing ones, and only then read from disk. Changes to faces or chains
 * raise a version number, which callers compare to learn that cached layouts are out of date.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

using Faces = std::vector<std::string>;

// The faces each language needs beyond the Latin ones, in the order other languages fall
// back to them. Japanese comes first so that Han characters outside a CJK language look
// Japanese rather than any other form.
std::vector<std::pair<std::string, Faces>> DefaultLanguageFaces() {
    return {{"Japanese", {"NotoSansJP-Regular"}},
            {"Korean", {"NotoSansKR-Regular"}},
            {"ChineseSimplified", {"NotoSansSC-Regular"}},
            {"ChineseTraditional", {"NotoSansTC-Regular"}},
            {"Chinese", {"NotoSansSC-Regular"}},
            {"Thai", {"NotoSansThai-Regular"}}};
}

// Owns every open face, so a Font pointer handed out stays valid until AddFace is called for the
// same name or Reset runs.
struct LibraryState {
    std::map<std::string, std::string, std::less<>> files;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> faces;
    std::set<std::string, std::less<>> missing;
    // The resources' generation the missing faces were looked for in.
    uint64_t missingGeneration = 0;
    std::vector<std::pair<std::string, Faces>> languageFaces = DefaultLanguageFaces();
    Faces chain;
    // Tells a chain that was set to be empty from one not built yet.
    bool chainSet = false;
    // The chains of the languages texts asked for by name, made on first use.
    std::map<std::string, Faces, std::less<>> languageChains;
    uint64_t version = 1;
};

LibraryState& S() {
    static LibraryState s;
    return s;
}

std::optional<std::string> ReadAbsolute(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A registered file is the only place looked at for its name: if it cannot be resolved, the Fonts
// folder is not tried. A leading '/' bypasses the resource folders.
std::optional<std::string> FaceBytes(const std::string& name) {
    auto& s = S();
    if (auto it = s.files.find(name); it != s.files.end()) {
        if (!it->second.empty() && it->second[0] == '/') return ReadAbsolute(it->second);
        if (Resources::ResolveFile(it->second)) return Resources::LoadBytes(it->second);
        return std::nullopt;
    }
    for (const char* ext : {".ttf", ".otf"})
        if (Resources::ResolveFile("Fonts/" + name + ext))
            return Resources::LoadBytes("Fonts/" + name + ext);
    Resources::Wanted("Fonts/" + name);
    return std::nullopt;
}

// Files arrived: a face missing so far may be there now, and texts drawn without it shape
// again.
void LookAgainAfterArrivals() {
    auto& s = S();
    if (s.missingGeneration == Resources::Generation()) return;
    s.missingGeneration = Resources::Generation();
    // Without a missing face, new files cannot change a result, so cached layouts stay valid.
    if (!s.missing.empty()) ++s.version;
    s.missing.clear();
}

// The language's own faces go in first, and the second pass adds the rest in list order, skipping
// those already there. With the default list, "Thai" gives Thai, JP, KR, SC, TC; SC appears once
// although two entries name it.
Faces ChainFor(std::string_view language) {
    Faces chain;
    auto add = [&](const Faces& faces) {
        for (const std::string& f : faces)
            if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    };
    for (auto& [lang, faces] : S().languageFaces)
        if (lang == language) add(faces);
    for (auto& [lang, faces] : S().languageFaces) add(faces);
    return chain;
}

const Faces& Chain() {
    auto& s = S();
    if (!s.chainSet) {
        s.chain = ChainFor("");
        s.chainSet = true;
    }
    return s.chain;
}

// Walking the chain opens faces as it goes and stops at the first match, so a character that no
// face has opens the whole chain. The result is null only when primary is null and nothing in the
// chain has the character.
Font* FirstWith(char32_t c, Font* primary, const Faces& chain) {
    if (primary && primary->HasGlyph(c)) return primary;
    for (const std::string& name : chain)
        if (Font* f = FontLibrary::Face(name); f && f != primary && f->HasGlyph(c)) return f;
    return primary;
}

}  // namespace

void FontLibrary::AddFace(const std::string& name, const std::string& file) {
    auto& s = S();
    s.files[name] = file;
    s.missing.erase(name);
    // Closes a face already open under this name, so that the next Face call reads the new file.
    s.faces.erase(name);
    ++s.version;
}

Font* FontLibrary::Face(const std::string& name) {
    auto& s = S();
    if (auto it = s.faces.find(name); it != s.faces.end()) return it->second.get();
    LookAgainAfterArrivals();
    if (s.missing.count(name)) return nullptr;
    std::unique_ptr<Font> font;
    if (std::optional<std::string> bytes = FaceBytes(name))
        font = Font::FromBytes(name, std::move(*bytes));
    if (!font) {
        // Remembering the failure avoids a disk search and a message for each character; it is
        // forgotten when files arrive or AddFace names the face.
        s.missing.insert(name);
        auto file = s.files.find(name);
        std::fprintf(
            stderr, "font %s: %s is missing or not a font file\n", name.c_str(),
            file != s.files.end() ? file->second.c_str() : ("Fonts/" + name + ".ttf").c_str());
        return nullptr;
    }
    Font* raw = font.get();
    s.faces[name] = std::move(font);
    return raw;
}

Font* FontLibrary::FaceFor(char32_t c, Font* primary) { return FirstWith(c, primary, Chain()); }

Font* FontLibrary::FaceFor(char32_t c, Font* primary, std::string_view language) {
    if (language.empty()) return FaceFor(c, primary);
    auto& chains = S().languageChains;
    auto it = chains.find(language);
    // Opening faces never touches languageChains, so the chain stays valid while FirstWith walks
    // it.
    if (it == chains.end()) it = chains.emplace(std::string(language), ChainFor(language)).first;
    return FirstWith(c, primary, it->second);
}

void FontLibrary::SetFallbackChain(std::string_view language) {
    SetFallbackChain(ChainFor(language));
}

void FontLibrary::SetFallbackChain(std::vector<std::string> faces) {
    auto& s = S();
    s.chain = std::move(faces);
    s.chainSet = true;
    ++s.version;
}

const std::vector<std::string>& FontLibrary::FallbackChain() { return Chain(); }

void FontLibrary::SetLanguageFaces(const std::string& language, std::vector<std::string> faces) {
    auto& s = S();
    // Texts drawn with a language's own chain lay out again.
    s.languageChains.clear();
    ++s.version;
    for (auto& [lang, list] : s.languageFaces)
        if (lang == language) {
            // Replacing in place keeps the language's position in the fallback order; a new
            // language goes to the end.
            list = std::move(faces);
            return;
        }
    s.languageFaces.emplace_back(language, std::move(faces));
}

uint64_t FontLibrary::version() {
    // Checked here too, so that a caller that only polls the version notices arrived files.
    LookAgainAfterArrivals();
    return S().version;
}

void FontLibrary::Reset() {
    // The count goes on from the old state instead of restarting at 1, so a layout cached before
    // the reset cannot match by chance.
    const uint64_t next = S().version + 1;
    S() = LibraryState{};
    S().version = next;
}

}  // namespace engine
