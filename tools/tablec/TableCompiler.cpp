// Message sources to table rows: parsing, template expansion, checks.
#include "tablec/TableCompiler.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/Utf8.h"
#include "tablec/Nfc.h"

namespace tablec {

namespace {

// text is a view into the source, which must outlive the line. number counts from 1 and includes
// blank and comment lines, so errors match an editor.
struct Line {
    int number;
    std::string_view text;
};

// Source lines after an optional byte-order mark; lines end at LF, CR or CRLF.
std::vector<Line> SplitLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    // A line break at the very end of the source does not yield another, empty line.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({number++, text.substr(start, end - start)});
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// CR and LF are left out because SplitLines has already removed them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsSkipped(std::string_view line) {
    const std::string_view t = Trim(line);
    return t.empty() || t.front() == '#';
}

// ASCII letters alone, whatever the locale.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A "{name}" at pos, name letters only: the length of the whole mark, or 0. Marks with digits,
// such as "{0}", belong to the game's own formatting and are left alone.
std::size_t PlaceholderAt(std::string_view s, std::size_t pos) {
    if (s[pos] != '{') return 0;
    std::size_t end = pos + 1;
    while (end < s.size() && IsLetter(s[end])) ++end;
    // For "{value}" at 0, end stops at 6 and the result is 7. "{}" and a mark that is not closed
    // give 0.
    return end > pos + 1 && end < s.size() && s[end] == '}' ? end - pos + 1 : 0;
}

std::vector<std::string_view> Placeholders(std::string_view s) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (const std::size_t n = PlaceholderAt(s, i)) {
            // The name without its braces, as a view into s. The loop's own ++i adds the last step
            // past the mark.
            names.push_back(s.substr(i + 1, n - 2));
            i += n - 1;
        }
    }
    return names;
}

// The search goes on behind each hit in the source, so inserted text is not searched again. from
// must not be empty, or the search would not move on.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = s.find(from); hit != std::string_view::npos; hit = s.find(from, at)) {
        out.append(s.substr(at, hit - at));
        out.append(to);
        at = hit + from.size();
    }
    out.append(s.substr(at));
    return out;
}

// Doubles from kMinValue, which must be a power of two for this list to agree with IsValue.
std::vector<int> Values() {
    std::vector<int> values;
    for (int v = kMinValue; v <= kMaxValue; v *= 2) values.push_back(v);
    return values;
}

// "{name}". NOTE: built by appending, since g++ 12 falsely warns (-Wrestrict) on "{" +
// std::string(name).
std::string Mark(std::string_view name) {
    std::string mark(1, '{');
    mark += name;
    mark += '}';
    return mark;
}

// A power of two has a single bit set, so v & (v - 1) is 0: 256 & 255 is 0, while 384 & 383 is
// 256. The range test comes first and rules out 0 and negative numbers if kMinValue is positive.
bool IsValue(int v) { return v >= kMinValue && v <= kMaxValue && (v & (v - 1)) == 0; }

// The form "3_256", under which {building}, {prev} and {next} look up their texts.
std::string BuildingId(int stage, int value) {
    return std::to_string(stage) + "_" + std::to_string(value);
}

// The id with "{stage}" and "{value}" put in.
std::string Expand(std::string_view id, int stage, int value) {
    std::string s(id);
    // A 0 means the id has no such placeholder. "N_{stage}_{value}" with 3 and 256 becomes
    // "N_3_256".
    if (stage != 0) s = ReplaceAll(s, "{stage}", std::to_string(stage));
    if (value != 0) s = ReplaceAll(s, "{value}", std::to_string(value));
    return s;
}

// Every (stage, value) an id stands for; 0 where it has no such placeholder.
std::vector<std::pair<int, int>> Combinations(bool hasStage, bool hasValue) {
    // The single 0 keeps the loops below running once, so a plain id yields one pair (0, 0).
    // LoadIds relies on this to handle plain ids and templates alike.
    std::vector<int> stages{0};
    if (hasStage) {
        stages.clear();
        for (int s = 1; s <= kStageCount; ++s) stages.push_back(s);
    }
    const std::vector<int> values = hasValue ? Values() : std::vector<int>{0};
    std::vector<std::pair<int, int>> out;
    for (int s : stages) {
        for (int v : values) out.emplace_back(s, v);
    }
    return out;
}

// The literal building value right after "{stage}_" in a template id ("N_{stage}_256_1"), or 0.
int ValueAfterStage(std::string_view id) {
    constexpr std::string_view kMark = "{stage}_";
    const std::size_t at = id.find(kMark);
    if (at == std::string_view::npos) return 0;
    std::size_t pos = at + kMark.size();
    int value = 0;
    // Stops reading once the number passes kMaxValue, so a long run of digits cannot overflow the
    // int; IsValue then turns it down.
    while (pos < id.size() && id[pos] >= '0' && id[pos] <= '9' && value <= kMaxValue) {
        value = value * 10 + (id[pos++] - '0');
    }
    // The number must fill its whole part of the id: "N_{stage}_256_1" gives 256, "N_{stage}_256x"
    // gives 0.
    if (pos < id.size() && id[pos] != '_') return 0;
    return IsValue(value) ? value : 0;
}

// The literal stage right before "_{value}" in a template id ("N_3_{value}_1"), or 0.
int StageBeforeValue(std::string_view id) {
    const std::size_t at = id.find("_{value}");
    if (at == std::string_view::npos) return 0;
    const std::string_view before = id.substr(0, at);
    const std::size_t cut = before.find_last_of('_');
    const std::string_view digit = cut == std::string_view::npos ? before : before.substr(cut + 1);
    // For "N_3_{value}_1" the part before the mark is "N_3" and digit is "3". Just one digit is
    // accepted, so this works for up to nine stages.
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + kStageCount) return 0;
    return digit[0] - '0';
}

// What is wrong with the id of a row or of the id list; empty when nothing is.
std::string IdProblem(std::string_view id) {
    if (id.empty()) return "empty id";
    if (std::any_of(id.begin(), id.end(), IsSpace))
        return "space in id \"" + std::string(id) + "\"";
    // Marks with digits, such as "{0}", are not reported by Placeholders and pass as plain text.
    for (std::string_view name : Placeholders(id)) {
        if (name != "stage" && name != "value")
            return "unknown placeholder {" + std::string(name) + "} in the id";
    }
    return {};
}

// A placeholder in a text that the id of its row cannot fill; empty when there is none.
std::string TextProblem(std::string_view text, bool hasStage, bool hasValue) {
    // hasStage and hasValue are also true when the id has a literal stage or value in the right
    // place, as in "N_3_{value}_1".
    for (std::string_view name : Placeholders(text)) {
        const std::string mark = Mark(name);
        if (name != "stage" && name != "value" && name != "city" && name != "building" &&
            name != "prev" && name != "next") {
            return "unknown placeholder " + mark;
        }
        // Of the names left, {value} alone can do without a stage. {building}, {prev} and {next}
        // need both a stage and a value, so they must pass this test and the next.
        if (name != "value" && !hasStage) {
            return mark + " needs {stage} in the id, or a stage number right before {value}";
        }
        if (name != "stage" && name != "city" && !hasValue) {
            return mark + " needs {value} in the id, or a building value right after {stage}";
        }
    }
    return {};
}

// A row with {stage} or {value} in its id. It stays unexpanded until all rows are read, since a
// later row may take over some of its ids.
struct Template {
    int line;
    std::string id;
    std::string text;
    int rank;        // placeholders in the id; fewer is more specific
    int fixedStage;  // the literal stage before "_{value}", or 0
    int fixedValue;  // the literal value after "{stage}_", or 0
};

// One id made from a template. stage and value include the literal ones from the id and are 0
// where there is neither. source points into the vector of templates, which must not grow while
// expansions exist.
struct Expansion {
    const Template* source;
    int stage;
    int value;
};

// Puts the texts into template expansions, following references into other messages of the
// same language (concrete or expanded) and remembering why an expansion cannot be made.
class Resolver {
public:
    // Keeps references to both maps, so they must outlive the resolver.
    Resolver(const std::unordered_map<std::string, std::string>& concrete,
             const std::unordered_map<std::string, Expansion>& expansions)
        : mConcrete(concrete), mExpansions(expansions) {}

    // The message of an id, or nothing with Why(id) set.
    const std::optional<std::string>& Resolve(const std::string& id) {
        // Failures are kept as well as texts, so each id is worked out once.
        if (auto it = mDone.find(id); it != mDone.end()) return it->second;
        std::optional<std::string> text;
        if (auto c = mConcrete.find(id); c != mConcrete.end()) {
            // Used as it stands: TextProblem lets no {name} mark into a row whose id has no
            // placeholder.
            text = c->second;
        } else if (auto e = mExpansions.find(id); e != mExpansions.end()) {
            // mActive holds the ids now being put together. Meeting one again means a loop, as
            // when the text of "3_256" contains {building}, which leads back to "3_256".
            if (!mActive.insert(id).second) return Fail(id, "refers to itself");
            text = Substitute(id, e->second);
            mActive.erase(id);
        } else {
            return Fail(id, "no message \"" + id + "\"");
        }
        // The reference stays good while further ids are added, as unordered_map does not move its
        // elements when it grows.
        return mDone[id] = std::move(text);
    }

    std::string Why(const std::string& id) const {
        const auto it = mWhy.find(id);
        return it == mWhy.end() ? std::string() : it->second;
    }

private:
    const std::optional<std::string>& Fail(const std::string& id, std::string why) {
        // emplace keeps the first reason, so the root cause is not replaced by those that callers
        // add while failing in turn.
        mWhy.emplace(id, std::move(why));
        return mDone[id] = std::nullopt;
    }

    std::optional<std::string> Substitute(const std::string& id, const Expansion& e) {
        const std::string& text = e.source->text;
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t n = PlaceholderAt(text, i);
            if (n == 0) {
                // Copying byte by byte is fine for UTF-8: the byte of "{" does not occur inside a
                // longer character.
                out += text[i];
                continue;
            }
            const std::string_view name = std::string_view(text).substr(i + 1, n - 2);
            i += n - 1;
            if (name == "stage") {
                out += std::to_string(e.stage);
            } else if (name == "value") {
                out += std::to_string(e.value);
            } else {
                const auto part = Reference(id, name, e);
                if (!part) return std::nullopt;
                out += *part;
            }
        }
        return out;
    }

    // The text of {city}, {building}, {prev} or {next} in one expansion.
    std::optional<std::string> Reference(const std::string& id, std::string_view name,
                                         const Expansion& e) {
        std::string target;
        if (name == "city") {
            target = "Mode" + std::to_string(e.stage);
        } else {
            // With 256, {prev} asks for 128 and {next} for 512. The ends of the range have no such
            // neighbour and fail the check below.
            const int value = name == "prev" ? e.value / 2 : name == "next" ? e.value * 2 : e.value;
            if (!IsValue(value)) {
                mWhy.emplace(id, "no building " +
                                     std::string(name == "prev" ? "below " : "above ") +
                                     std::to_string(e.value) + " for " + Mark(name));
                return std::nullopt;
            }
            target = BuildingId(e.stage, value);
        }
        const auto& part = Resolve(target);
        if (!part) {
            // Puts the mark in front of the target's reason, so a failure deep in a chain shows
            // the path to it, as in "{prev}: {building}: refers to itself".
            mWhy.emplace(id, Mark(name) + ": " + Why(target));
            return std::nullopt;
        }
        return part;
    }

    const std::unordered_map<std::string, std::string>& mConcrete;
    const std::unordered_map<std::string, Expansion>& mExpansions;
    std::unordered_map<std::string, std::optional<std::string>> mDone;
    std::unordered_map<std::string, std::string> mWhy;
    std::unordered_set<std::string> mActive;
};

}  // namespace

void TableCompiler::LoadIds(std::string_view text, std::string_view fileName) {
    // Starts from the ids already loaded, so an id repeated in a later list is dropped too, and
    // mIds keeps the order of first appearance.
    std::unordered_set<std::string> seen(mIds.begin(), mIds.end());
    for (const Line& line : SplitLines(text)) {
        if (IsSkipped(line.text)) continue;
        const std::string_view id = Trim(line.text);
        if (const std::string problem = IdProblem(id); !problem.empty()) {
            mErrors.push_back("tablec: " + std::string(fileName) + ":" +
                              std::to_string(line.number) + ": malformed id (" + problem + ")");
            // Goes on with the next line, so one run reports all the bad ids.
            continue;
        }
        const bool hasStage = id.find("{stage}") != std::string_view::npos;
        const bool hasValue = id.find("{value}") != std::string_view::npos;
        for (const auto& [stage, value] : Combinations(hasStage, hasValue)) {
            std::string expanded = Expand(id, stage, value);
            if (seen.insert(expanded).second) mIds.push_back(std::move(expanded));
        }
    }
}

std::optional<std::vector<MessageRow>> TableCompiler::Compile(std::string_view country,
                                                              std::string_view source) {
    const std::string file = std::string(country) + ".tsv";
    // mErrors also holds what earlier calls reported, so success is judged by whether this call
    // adds to it.
    const std::size_t errorsBefore = mErrors.size();
    auto malformed = [&](int line, const std::string& why) {
        mErrors.push_back("tablec: " + file + ":" + std::to_string(line) + ": malformed row (" +
                          why + ")");
    };

    std::vector<MessageRow> rows;
    std::unordered_map<std::string, std::string> concrete;
    std::unordered_map<std::string, int> concreteLine;
    std::vector<Template> templates;
    std::unordered_map<std::string, int> templateLine;

    for (const Line& line : SplitLines(source)) {
        if (IsSkipped(line.text)) continue;
        // Normalising before the split covers ids as well as texts, so two spellings of one id
        // count as duplicates.
        const auto normal = NormalizeNfc(line.text);
        if (!normal) {
            malformed(line.number, "not UTF-8");
            continue;
        }
        const std::string_view row = *normal;
        const std::size_t tab = row.find('\t');
        if (tab == std::string_view::npos) {
            malformed(line.number, "no tab between id and text");
            continue;
        }
        if (row.find('\t', tab + 1) != std::string_view::npos) {
            malformed(line.number, "more than one tab");
            continue;
        }
        // Neither part is trimmed: a space in the id is an error, while spaces around the text
        // belong to the message.
        const std::string id(row.substr(0, tab));
        const std::string text(row.substr(tab + 1));
        if (const std::string problem = IdProblem(id); !problem.empty()) {
            malformed(line.number, problem);
            continue;
        }

        const bool hasStage = id.find("{stage}") != std::string::npos;
        const bool hasValue = id.find("{value}") != std::string::npos;
        // A literal stage or value is looked for just where the id lacks the placeholder. In
        // "N_3_{value}_1" it gives stage 3, so the text may use {city}.
        const int fixedStage = hasStage ? 0 : StageBeforeValue(id);
        const int fixedValue = hasValue ? 0 : ValueAfterStage(id);
        if (const std::string problem =
                TextProblem(text, hasStage || fixedStage != 0, hasValue || fixedValue != 0);
            !problem.empty()) {
            malformed(line.number, problem);
            continue;
        }

        if (!hasStage && !hasValue) {
            if (const auto first = concreteLine.find(id); first != concreteLine.end()) {
                malformed(line.number, "duplicate id \"" + id + "\", first at line " +
                                           std::to_string(first->second));
                continue;
            }
            concreteLine.emplace(id, line.number);
            concrete.emplace(id, text);
            // Concrete rows go out at once, in source order and ahead of all expanded ones.
            rows.push_back({id, text});
        } else {
            // Catches the same template written twice. Different templates that meet in one id are
            // dealt with after the loop.
            if (const auto first = templateLine.find(id); first != templateLine.end()) {
                malformed(line.number, "duplicate id \"" + id + "\", first at line " +
                                           std::to_string(first->second));
                continue;
            }
            templateLine.emplace(id, line.number);
            templates.push_back(
                {line.number, id, text, int(hasStage) + int(hasValue), fixedStage, fixedValue});
        }
    }

    // Every id a template stands for, unless a concrete row or a more specific template has it.
    std::unordered_map<std::string, Expansion> expansions;
    // Pairs of template lines already reported, so two templates that share many ids give one
    // error and not one for each id.
    std::set<std::pair<int, int>> clashes;
    for (const Template& t : templates) {
        const bool hasStage = t.id.find("{stage}") != std::string::npos;
        const bool hasValue = t.id.find("{value}") != std::string::npos;
        for (const auto& [stage, value] : Combinations(hasStage, hasValue)) {
            std::string id = Expand(t.id, stage, value);
            if (concrete.contains(id)) continue;
            // Takes the literal stage or value from the id where there is no placeholder to vary.
            const Expansion e{&t, stage != 0 ? stage : t.fixedStage,
                              value != 0 ? value : t.fixedValue};
            // emplace leaves an entry that is already there, and the ranks then decide:
            // "{stage}_256" has one placeholder and wins "3_256" from "{stage}_{value}" with two,
            // in either order. "3_{value}" also has one, so with "{stage}_256" it is a clash.
            const auto [it, added] = expansions.emplace(id, e);
            if (added || t.rank > it->second.source->rank) continue;
            if (t.rank < it->second.source->rank) {
                it->second = e;
            } else if (clashes.insert({it->second.source->line, t.line}).second) {
                malformed(t.line, "id \"" + id + "\" also comes from the template at line " +
                                      std::to_string(it->second.source->line));
            }
        }
    }

    // The order of a hash map is not fixed. Sorting by template line, stage and value makes the
    // same source give the same table.
    std::vector<std::pair<std::string, Expansion>> ordered(expansions.begin(), expansions.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        const Expansion& x = a.second;
        const Expansion& y = b.second;
        if (x.source->line != y.source->line) return x.source->line < y.source->line;
        if (x.stage != y.stage) return x.stage < y.stage;
        return x.value < y.value;
    });
    Resolver resolver(concrete, expansions);
    std::unordered_set<std::string> made(concrete.size() + ordered.size());
    for (const auto& [id, e] : ordered) {
        const auto& text = resolver.Resolve(id);
        // Not an error by itself: a template with {prev} has no text at the lowest value. It is
        // reported further down if the id list asks for that id.
        if (!text) continue;
        // Joined texts can put a mark next to a letter it composes with.
        rows.push_back({id, *NormalizeNfc(*text)});
        made.insert(id);
    }

    int missing = 0;
    for (const std::string& id : mIds) {
        if (concrete.contains(id) || made.contains(id)) continue;
        // Goes on counting past the limit, so that the closing line can say how many more there
        // are.
        if (++missing > kMaxMissingReported) continue;
        std::string line = "tablec: " + file + ": missing id \"" + id + "\"";
        // A template covers the id but its text could not be made. The loop above has resolved all
        // expansions, so Why has the reason.
        if (const auto e = expansions.find(id); e != expansions.end()) {
            line += " (template at line " + std::to_string(e->second.source->line) + ": " +
                    resolver.Why(id) + ")";
        }
        mErrors.push_back(std::move(line));
    }
    if (missing > kMaxMissingReported) {
        mErrors.push_back("tablec: " + file + ": " + std::to_string(missing - kMaxMissingReported) +
                          " more missing ids");
    }

    // One error is enough to withhold the whole table, so a caller does not get a partial one.
    if (mErrors.size() != errorsBefore) return std::nullopt;
    return rows;
}

std::string TableCompiler::TableText(const std::vector<MessageRow>& rows) {
    std::string text;
    // Rows from Compile hold no tab or line break in id or message, so these separators are
    // unambiguous.
    for (const MessageRow& row : rows) {
        text += row.id;
        text += '\t';
        text += row.message;
        text += '\n';
    }
    return text;
}

std::string TableCompiler::Charset(const std::vector<MessageRow>& rows) {
    std::set<char32_t> seen;
    for (const MessageRow& row : rows) {
        // "[n]" becomes a line break, which the test below drops, so its brackets and letter do
        // not count as shown characters.
        const std::string shown = ReplaceAll(row.message, "[n]", "\n");
        for (char32_t cp : engine::Utf8::Decode(shown)) {
            if (cp >= 0x20 && cp != 0x7F && cp != '|') seen.insert(cp);
        }
    }
    // The set yields each code point once and in ascending order, so the result does not depend on
    // the order of the rows.
    return engine::Utf8::Encode(std::u32string(seen.begin(), seen.end()));
}

}  // namespace tablec
