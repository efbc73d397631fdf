// NFC from generated Unicode tables, with Hangul syllables done by arithmetic.
#include "tablec/Nfc.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tablec {

namespace {

// Table rows have to be in ascending order of cp for the binary search in Ccc; a character without
// a row has class 0, which makes it a starter.
struct CombiningClass {
    char32_t cp;
    std::uint8_t ccc;
};

// Rows in ascending order of cp. first and second may have rows of their own, so one row is only
// one step of a full decomposition.
struct Decomposition {
    char32_t cp;
    char32_t first;
    char32_t second;  // 0 for a single-character decomposition
};

// Rows in ascending order of first, then second, as Compose searches them by the pair.
struct Composition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

#include "NfcData.inc"

// kTBase is one below the first trailing consonant, so an offset of 0 can mean that a syllable has
// none. The counts multiply to 588 syllables for each leading consonant and 11172 in all.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28;
constexpr char32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

std::uint8_t Ccc(char32_t cp) {
    const auto it = std::lower_bound(std::begin(kCombiningClasses), std::end(kCombiningClasses), cp,
                                     [](const CombiningClass& e, char32_t c) { return e.cp < c; });
    return it != std::end(kCombiningClasses) && it->cp == cp ? it->ccc : 0;
}

void Decompose(char32_t cp, std::u32string& out) {
    if (cp >= kSBase && cp < kSBase + kSCount) {
        // U+D55C gives s = 10588, so the leading index is 10588 / 588 = 18, the vowel index 4 / 28
        // = 0 and the trailing index 10588 % 28 = 4: U+1112, U+1161, U+11AB.
        const char32_t s = cp - kSBase;
        out += kLBase + s / kNCount;
        out += kVBase + s % kNCount / kTCount;
        if (s % kTCount != 0) out += kTBase + s % kTCount;
        return;
    }
    const auto it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), cp,
                                     [](const Decomposition& e, char32_t c) { return e.cp < c; });
    if (it == std::end(kDecompositions) || it->cp != cp) {
        out += cp;
        return;
    }
    Decompose(it->first, out);
    if (it->second != 0) Decompose(it->second, out);
}

// The primary composite of a pair, or 0.
char32_t Compose(char32_t first, char32_t second) {
    if (first >= kLBase && first < kLBase + kLCount && second >= kVBase &&
        second < kVBase + kVCount) {
        return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
    }
    // Only a syllable without a trailing consonant can take one, which is what the remainder of 0
    // tells. U+D558 with U+11AB gives U+D55C.
    if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 &&
        second > kTBase && second < kTBase + kTCount) {
        return first + (second - kTBase);
    }
    const auto it = std::lower_bound(
        std::begin(kCompositions), std::end(kCompositions), std::pair{first, second},
        [](const Composition& e, const std::pair<char32_t, char32_t>& p) {
            return e.first < p.first || (e.first == p.first && e.second < p.second);
        });
    return it != std::end(kCompositions) && it->first == first && it->second == second
               ? it->composite
               : 0;
}

// Marks between two starters go in order of their combining class; equal classes keep their order.
void SortMarks(std::u32string& s) {
    auto run = s.begin();
    while (run != s.end()) {
        run = std::find_if(run, s.end(), [](char32_t c) { return Ccc(c) != 0; });
        const auto end = std::find_if(run, s.end(), [](char32_t c) { return Ccc(c) == 0; });
        std::stable_sort(run, end, [](char32_t a, char32_t b) { return Ccc(a) < Ccc(b); });
        run = end;
    }
}

// Works in place: kept never runs ahead of i, so no character is overwritten before it is read. s
// has to be decomposed and sorted already, as blocking is judged from the last kept class alone.
void ComposeAll(std::u32string& s) {
    if (s.empty()) return;
    std::size_t starter = 0;
    // A leading mark has no starter to join, so it blocks like a mark of the highest class.
    int lastClass = Ccc(s[0]) == 0 ? 0 : 256;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char32_t c = s[i];
        const int cls = Ccc(c);
        const char32_t composite = Compose(s[starter], c);
        // lastClass 0 means that nothing stands between the starter and c. Otherwise c joins only
        // past marks of a lower class; an equal or higher one blocks it. For a, U+0323, U+0302 the
        // first mark gives U+1EA1, lastClass stays 0 because the mark is gone, and the second
        // gives U+1EAD.
        if (composite != 0 && (lastClass < cls || lastClass == 0)) {
            s[starter] = composite;
            continue;
        }
        if (cls == 0) starter = kept;
        lastClass = cls;
        s[kept++] = c;
    }
    s.resize(kept);
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t tail = 0;
        char32_t cp = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            tail = 3;
            cp = lead & 0x07;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            tail = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            tail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0x80) {
            // Stray continuation bytes end here, as do 0xC0 and 0xC1, which could only start
            // overlong forms. That is why least below needs no bound for two bytes.
            return std::nullopt;
        }
        if (i + tail >= text.size()) return std::nullopt;
        for (std::size_t k = 1; k <= tail; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: E1 BA AD goes 0x1, 0x7A, 0x1EAD.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        const char32_t least = tail == 3 ? 0x10000 : tail == 2 ? 0x800 : 0;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out += cp;
        i += tail + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (char32_t cp : codePoints) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Marks can be put in order only once every letter is taken apart, and ComposeAll relies on that
// order to see which marks are blocked.
std::u32string ToNfc(std::u32string_view codePoints) {
    std::u32string s;
    s.reserve(codePoints.size());
    for (char32_t cp : codePoints) Decompose(cp, s);
    SortMarks(s);
    ComposeAll(s);
    return s;
}

std::optional<std::string> NormalizeNfc(std::string_view text) {
    const auto codePoints = DecodeUtf8(text);
    if (!codePoints) return std::nullopt;
    return EncodeUtf8(ToNfc(*codePoints));
}

}  // namespace tablec
