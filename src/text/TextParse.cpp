// Deciphering and splitting of text tables.
#include "text/TextParse.h"

#include <iostream>
#include <optional>
#include <utility>

#include "engine/crypto/DesCbc.h"
#include "engine/text/Utf8.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Each "|" in a cell is a line break.
std::string Cell(std::string_view text) {
    std::string cell(text);
    for (char& c : cell) {
        // Replacing single bytes is safe in UTF-8: every byte of a multi-byte character is 0x80 or
        // above, so none can equal "|".
        if (c == '|') c = '\n';
    }
    return cell;
}

// Yields one cell more than the line has tabs, so a column keeps its position even when cells
// before it are empty: "a\t\tb" gives "a", "" and "b". An empty line still gives one empty cell,
// never an empty queue.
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

// The deciphered text of a table under a key of the right form, or nothing. Deciphered
// bytes that are not UTF-8 mean a wrong key whose padding happened to check out.
std::optional<std::string> Deciphered(std::span<const std::uint8_t> bytes,
                                      const engine::DesCbc::Block& key) {
    const auto plain = engine::DesCbc::Decipher(bytes, key, key);
    std::optional<std::string> text;
    if (plain) text.emplace(plain->begin(), plain->end());
    if (text && !engine::Utf8::IsValid(*text)) text.reset();
    return text;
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
    std::optional<std::string> text = Deciphered(bytes, *key);
    if (!text) {
        std::cerr << "TextParse: cannot read \"" << resourceName << "\" (" << bytes.size()
                  << " bytes): wrong table key, or the file is truncated or damaged\n";
        return std::nullopt;
    }
    return text;
}

}  // namespace

TextParse::TextParse(std::string desKey) : mDESKey(std::move(desKey)) {}

// Runs the same key and UTF-8 checks as LoadFile but without its error lines, so a key can be
// tried quietly before it is stored in mDESKey.
bool TextParse::Deciphers(std::span<const std::uint8_t> bytes, std::string_view desKey) {
    const auto key = engine::DesCbc::KeyFromText(desKey);
    return key && Deciphered(bytes, *key).has_value();
}

void TextParse::SetData() {}

void TextParse::SetLanguageData(const std::string&) {}

bool TextParse::LoadFile(std::span<const std::uint8_t> oTextAsset, std::string_view resourceName) {
    mStringArrayList.clear();
    const auto text = DecipherTable(oTextAsset, mDESKey, resourceName);
    // The views used while splitting point into this local text; the cells are copied out as
    // strings, so no row depends on it after the return.
    if (text) SplitRows(*text);
    SetData();
    return text.has_value();
}

void TextParse::SplitRows(std::string_view text) {
    mStringArrayList.clear();
    // Left in place, the mark would become part of the first cell of the first row, and a lookup
    // by that cell's text would miss.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    std::size_t start = 0;
    // A break at the very end of the text adds no row, while a blank line between two others
    // becomes a row with one empty cell.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            mStringArrayList.push_back(SplitCells(text.substr(start)));
            return;
        }
        mStringArrayList.push_back(SplitCells(text.substr(start, end - start)));
        start = end + 1;
        // Takes CRLF as one break: in "a\r\nb" the CR is at 1, start becomes 2, finds the LF and
        // moves on to 3. Without this step each CRLF would add a row holding one empty cell.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}
