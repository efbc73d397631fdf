// Reads an enciphered text table into rows of cells.
#pragma once

#include <cstdint>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every text table ships as DES-CBC enciphered, tab-separated UTF-8 text, so the reading is
// shared here and each kind of table only turns the rows into its own data in SetData. A table
// that cannot be read leaves its rows empty: the game then shows empty texts rather than
// stopping, and one line on standard error names the resource.
class TextParse {
public:
    TextParse() = default;
    explicit TextParse(std::string desKey);
    virtual ~TextParse() = default;

    // Builds the table from mStringArrayList; nothing to build in the base.
    virtual void SetData();
    // Hook for tables that depend on the language; nothing to do in the base.
    virtual void SetLanguageData(const std::string& LanguageStr);

    // Deciphers the resource bytes with mDESKey, splits them into rows and cells, then calls
    // SetData. On a wrong key or damaged bytes the rows stay empty (SetData still runs, so the
    // table comes out empty), one error line naming resourceName goes to standard error, and
    // the result is false.
    bool LoadFile(std::span<const std::uint8_t> oTextAsset, std::string_view resourceName);
    // Whether desKey deciphers the bytes into text, saying nothing either way.
    static bool Deciphers(std::span<const std::uint8_t> bytes, std::string_view desKey);

    // Rows in file order, each a queue of cell texts in column order; released by SetData.
    std::vector<std::queue<std::string>> mStringArrayList;
    // The table key: 8 ASCII characters, used as DES key and initialisation vector.
    std::string mDESKey;

protected:
    // Splits deciphered UTF-8 text into mStringArrayList (replacing its rows): a leading
    // byte-order mark is skipped, lines end at LF, CR or CRLF, cells are split at every tab
    // (empty cells count) and each "|" becomes a line break.
    void SplitRows(std::string_view text);
};
