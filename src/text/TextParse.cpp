// Deciphering and splitting of text tables.
#include "text/TextParse.h"

#include <iostream>
#include <optional>
#include <utility>

#include "engine/crypto/DesCbc.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Deciphered bytes that are not UTF-8 mean a wrong key whose padding happened to check out.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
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
            // overlong forms, and leads above 0xF4, which lie past the last code point.
            return false;
        }
        // The last byte of the sequence must still lie inside the text; one cut off at the end
        // fails here, before the loop would read past it.
        if (i + tail >= s.size()) return false;
        for (std::size_t k = 1; k <= tail; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        const char32_t least = tail == 3 ? 0x10000 : tail == 2 ? 0x800 : 0;
        // Two-byte forms need no lower bound, since their smallest lead, 0xC2, already gives at
        // least 0x80.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += tail + 1;
    }
    return true;
}

// Each "|" in a cell is a line break.
std::string Cell(std::string_view text) {
    std::string cell(text);
    for (char& c : cell) {
        if (c == '|') c = '\n';
    }
    return cell;
}

// Gives one cell more than the line has tabs: an empty line yields a single empty cell, and a tab
// at the end yields an empty last cell.
std::queue<std::string> SplitCells(std::string_view line) {
    std::queue<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push(Cell(line.substr(start)));
            return cells;
        }
        cells.push(Cell(line.substr(start, tab - start)));
        start = tab + 1;
    }
}

// The deciphered text of a table, or nothing after one error line naming the resource.
std::optional<std::string> DecipherTable(std::span<const std::uint8_t> bytes,
                                         std::string_view desKey, std::string_view resourceName) {
    const auto key = engine::DesCbc::KeyFromText(desKey);
    if (!key) {
        std::cerr << "TextParse: cannot read \"" << resourceName
                  << "\": the table key is not 8 ASCII characters\n";
        return std::nullopt;
    }
    const auto plain = engine::DesCbc::Decipher(bytes, *key, *key);
    std::optional<std::string> text;
    if (plain) text.emplace(plain->begin(), plain->end());
    if (!text || !IsUtf8(*text)) {
        std::cerr << "TextParse: cannot read \"" << resourceName << "\" (" << bytes.size()
                  << " bytes): wrong table key, or the file is truncated or damaged\n";
        return std::nullopt;
    }
    return text;
}

}  // namespace

TextParse::TextParse(std::string desKey) : mDESKey(std::move(desKey)) {}

void TextParse::SetData() {}

void TextParse::SetLanguageData(const std::string&) {}

bool TextParse::LoadFile(std::span<const std::uint8_t> oTextAsset, std::string_view resourceName) {
    // Cleared before deciphering, so that a failed load cannot hand SetData the rows of an earlier
    // one.
    mStringArrayList.clear();
    const auto text = DecipherTable(oTextAsset, mDESKey, resourceName);
    if (text) SplitRows(*text);
    SetData();
    return text.has_value();
}

void TextParse::SplitRows(std::string_view text) {
    mStringArrayList.clear();
    // Left in place, the mark would become part of the first cell, and a lookup of that row's id
    // would miss.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    std::size_t start = 0;
    // A line break at the very end adds no row, while a blank line in between gives a row of one
    // empty cell.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            mStringArrayList.push_back(SplitCells(text.substr(start)));
            return;
        }
        mStringArrayList.push_back(SplitCells(text.substr(start, end - start)));
        start = end + 1;
        // Steps over the LF of a CRLF pair; otherwise "a\r\nb" would give an extra row with one
        // empty cell between a and b.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}
