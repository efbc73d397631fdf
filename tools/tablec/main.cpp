// tablec: compiles content/text into the enciphered message tables and the font charsets.
//
//   tablec --key KEY --content DIR --out DIR [--charset-out DIR]
//
// Reads DIR/ids.txt and DIR/<Country>.tsv for every language, and writes nothing unless all of
// them are complete and well-formed; every problem is printed, one line each.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crypto/DesCbc.h"
#include "tablec/TableCompiler.h"

namespace fs = std::filesystem;

namespace {

// Binary mode hands the bytes over unchanged, line endings included. An empty file gives an empty
// string, not nullopt: the insertion then sets the fail bit on text, not on in.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Writes beside the target and renames, so a failed run never leaves half a table behind.
bool WriteFile(const fs::path& path, std::string_view bytes) {
    // "Message_de" is first written as "Message_de.tmp" in the same directory, so the rename stays
    // within one file system.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open is caught here too, since the stream keeps its fail bit through write and
        // flush. The block closes the stream before the rename, which Windows needs.
        if (!out.flush()) return false;
    }
    std::error_code failed;
    fs::rename(temp, path, failed);
    return !failed;
}

// No printable key is weak, and anything else would be hard to keep in a settings file.
bool IsGoodKey(const std::string& key) {
    if (key.size() != engine::DesCbc::kBlockSize) return false;
    for (char c : key) {
        // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned
        // (above 0x7E).
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// Returns 2, so a caller can tell a wrong command line from the 1 of a failed run.
int Usage() {
    std::cerr << "usage: tablec --key KEY --content DIR --out DIR [--charset-out DIR]\n";
    return 2;
}

// The span doesn't own the text, which must outlive it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    // Arguments are taken in pairs: with three options argc is 7 and i is 1, 3, 5. A name without
    // a value ends in Usage(), and a repeated option keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc || (name != "--key" && name != "--content" && name != "--out" &&
                              name != "--charset-out")) {
            return Usage();
        }
        options[name] = argv[i + 1];
    }
    if (!options.contains("--key") || !options.contains("--content") || !options.contains("--out"))
        return Usage();

    const std::string& keyText = options["--key"];
    if (!IsGoodKey(keyText)) {
        std::cerr << "tablec: the table key must be 8 printable ASCII characters\n";
        return 1;
    }
    const auto key = engine::DesCbc::KeyFromText(keyText);
    const fs::path content = options["--content"];
    const fs::path out = options["--out"];
    const fs::path charsetOut =
        options.contains("--charset-out") ? fs::path(options["--charset-out"]) : out;

    tablec::TableCompiler compiler;
    std::vector<std::string> problems;
    std::size_t errorsSeen = 0;
    // The compiler's error list only grows, so this copies just the new tail: with 3 seen and 5
    // present, entries 3 and 4. Calling it after each step keeps problems in file order, mixed
    // with the read failures.
    auto takeErrors = [&] {
        const auto& errors = compiler.Errors();
        problems.insert(problems.end(), errors.begin() + static_cast<std::ptrdiff_t>(errorsSeen),
                        errors.end());
        errorsSeen = errors.size();
    };

    if (const auto ids = ReadFile(content / "ids.txt")) {
        compiler.LoadIds(*ids);
        takeErrors();
    } else {
        // The languages are still compiled, so their own problems show in the same run.
        problems.push_back("tablec: ids.txt: cannot read " + (content / "ids.txt").string());
    }

    // Indexed like kLanguages; a language that fails leaves its entry empty.
    std::vector<std::vector<tablec::MessageRow>> tables(tablec::kLanguages.size());
    for (std::size_t i = 0; i < tablec::kLanguages.size(); ++i) {
        const std::string file = std::string(tablec::kLanguages[i].country) + ".tsv";
        const auto source = ReadFile(content / file);
        if (!source) {
            problems.push_back("tablec: " + file + ": cannot read " + (content / file).string());
            continue;
        }
        if (auto rows = compiler.Compile(tablec::kLanguages[i].country, *source))
            tables[i] = std::move(*rows);
        takeErrors();
    }
    // Past this point each entry of tables comes from a successful Compile.
    if (!problems.empty()) {
        for (const std::string& problem : problems) std::cerr << problem << '\n';
        return 1;
    }

    // Errors can be ignored, as a missing directory makes WriteFile fail below.
    std::error_code ignored;
    fs::create_directories(out, ignored);
    fs::create_directories(charsetOut, ignored);
    for (std::size_t i = 0; i < tablec::kLanguages.size(); ++i) {
        const tablec::Language& language = tablec::kLanguages[i];
        // The temporary string from TableText lives until the end of this statement, long enough
        // for the span over it; a span stored beforehand would dangle.
        const auto bytes = engine::DesCbc::Encipher(
            Bytes(tablec::TableCompiler::TableText(tables[i])), *key, *key);
        const fs::path table = out / language.resource;
        const fs::path charset = charsetOut / ("charset-" + std::string(language.country) + ".txt");
        // The order matters: bytes is tested before it is dereferenced, and the charset is written
        // only after its table. The first failure ends the run, and files of earlier languages
        // stay.
        if (!bytes ||
            !WriteFile(table, {reinterpret_cast<const char*>(bytes->data()), bytes->size()}) ||
            !WriteFile(charset, tablec::TableCompiler::Charset(tables[i]))) {
            std::cerr << "tablec: cannot write " << table.string() << " or " << charset.string()
                      << '\n';
            return 1;
        }
    }
    return 0;
}
