// Checks the per-language message sources and builds the rows of each message table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablec {

// A display language: the country text that names its source file, and its table resource.
struct Language {
    std::string_view country;
    std::string_view resource;
};

// The fifteen languages in the game's language order.
inline constexpr std::array<Language, 15> kLanguages{{
    {"Kr", "Message_Kor"},
    {"En", "Message_Eng"},
    {"Jp", "Message_Jpn"},
    {"zhCN", "Message_zh-CN"},
    {"zhTW", "Message_zh-TW"},
    {"Ru", "Message_ru"},
    {"Fr", "Message_fr-FR"},
    {"Es", "Message_es-ES"},
    {"Pt", "Message_pt-PT"},
    {"De", "Message_de"},
    {"Th", "Message_th"},
    {"Vi", "Message_vi"},
    {"Id", "Message_id"},
    {"It", "Message_it"},
    {"turk", "Message_turk"},
}};

// Stages and building values that "{stage}" and "{value}" stand for.
inline constexpr int kStageCount = 7;
inline constexpr int kMinValue = 2;
inline constexpr int kMaxValue = 65536;

struct MessageRow {
    std::string id;
    std::string message;
};

// The texts are written by people, per language, with templates for the many messages that
// differ only by stage and building; the game only reads finished tables. This turns one
// language's source into the rows of its table and catches what would otherwise show up as
// empty texts in the game: ids the game uses that a language lacks, and rows that cannot be
// read. Every problem is kept as one line of text ("tablec: En.tsv:12: ..."), so a build
// reports them all at once.
//
// A source line is "id<TAB>text"; lines starting with "#" and blank lines are skipped. An id
// holding "{stage}" (1 to 7) and/or "{value}" (2, 4, ..., 65536) is a template. In a
// template's text "{stage}" and "{value}" are the numbers, "{city}" is the message
// "Mode<stage>", "{building}" the message "<stage>_<value>", and "{prev}" / "{next}" the
// building of half / double the value. The stage and the value may also be written out beside
// the other placeholder: "N_{stage}_256_1" (the value right after the stage), "N_3_{value}_1"
// (the stage right before the value). A concrete row beats a template, and a template with
// fewer placeholders beats one with more. Texts are normalised to NFC.
class TableCompiler {
public:
    // Reads the list of ids the game uses, one a line, "#" comments, placeholders expanded.
    void LoadIds(std::string_view text, std::string_view fileName = "ids.txt");

    // The rows of one language's table (concrete rows in file order, then template expansions),
    // or nothing when the source has errors or lacks an id of the list.
    std::optional<std::vector<MessageRow>> Compile(std::string_view country,
                                                   std::string_view source);

    // Every problem found so far, one line each.
    const std::vector<std::string>& Errors() const { return mErrors; }
    // The ids every language must have, expanded, in list order.
    const std::vector<std::string>& Ids() const { return mIds; }

    // The table as stored before enciphering: "id<TAB>message" lines, each ending in a line feed.
    static std::string TableText(const std::vector<MessageRow>& rows);

    // Every distinct code point the player can see in the messages, in code point order, as
    // UTF-8: the font subsetting keeps exactly these. Line-break marks and control characters
    // are left out.
    static std::string Charset(const std::vector<MessageRow>& rows);

    // Missing ids reported one by one per language; the rest are counted in one line.
    static constexpr int kMaxMissingReported = 20;

private:
    std::vector<std::string> mIds;
    std::vector<std::string> mErrors;
};

}  // namespace tablec
