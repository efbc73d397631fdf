// The display language: which one is current, its message tables, and who hears of a change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Object.h"
#include "text/MessageTable.h"

// The fifteen display languages; Max marks the end and is no language.
enum class LanguageType : int32_t {
    Korean = 0,
    English = 1,
    Japanese = 2,
    China_CN = 3,
    China_TW = 4,
    Russia = 5,
    France = 6,
    Spain = 7,
    Portugal = 8,
    Germany = 9,
    Thailand = 10,
    Vietnam = 11,
    Indonesia = 12,
    Italy = 13,
    Turk = 14,
    Max = 15,
};

// Every text the player reads is looked up here by message id. The manager picks the
// language once at start (the player's stored choice, else the device's language) and reads
// only that table at boot; the others are read on a worker while the title runs (where there
// are threads) and any table not there yet is read at its first lookup, so a lookup never
// meets a table still to come. A table whose file has not arrived yet (the browser fetches
// them in packages) reads as empty and is tried again once files arrive; then the screens
// refresh as on a language change. It answers lookups in any language, and tells the
// subscribed screens when the player picks another language. The font fallback chain follows
// the current language, so Han characters take the form of the language they are shown in.
class LanguageManager : public ManagerTemplate<LanguageManager> {
public:
    // A screen's refresh, named by the screen and the operation so that the screen can later
    // remove exactly that subscription.
    struct Refresh {
        const engine::Object* owner = nullptr;
        std::string operation;
        std::function<void()> run;
    };
    // A refresh as held: a screen destroyed without unsubscribing is dropped, not called.
    struct Subscription {
        Refresh refresh;
        engine::Ref<const engine::Object> alive;
    };

    LanguageManager();
    ~LanguageManager() override;

    // One table per language, in LanguageType order; read on first need (TableOf, GetMsg).
    mutable MessageTable mMessageTable_Kor;
    mutable MessageTable mMessageTable_Eng;
    mutable MessageTable mMessageTable_Jpn;
    mutable MessageTable mMessageTable_zhCN;
    mutable MessageTable mMessageTable_zhTW;
    mutable MessageTable mMessageTable_RU;
    mutable MessageTable mMessageTable_FR;
    mutable MessageTable mMessageTable_ES;
    mutable MessageTable mMessageTable_PT;
    mutable MessageTable mMessageTable_DE;
    mutable MessageTable mMessageTable_TH;
    mutable MessageTable mMessageTable_VI;
    mutable MessageTable mMessageTable_ID;
    mutable MessageTable mMessageTable_IT;
    mutable MessageTable mMessageTable_turk;

    LanguageType meCurLanguageType = LanguageType::English;
    // The country text of the current language.
    std::string mCountryStr = "En";
    // The subscribers, in subscription order.
    std::vector<Subscription> languageRefreshes;

    // Chooses the language and reads its table; nothing is stored.
    void Init() override;
    // Takes in the tables the worker has read, and refreshes the screens once a table that
    // was missing has arrived.
    void Update() override;

    // The message in the current language, "[n]" marks turned into line breaks; empty when
    // the table has no such id.
    std::string GetMsg(std::string_view Id) const;
    // The message in the language whose country text is exactly countryStr (case counts:
    // "turk" is Turkish, "Turk" is nothing); empty for a country text of no language.
    std::string GetMsg(std::string_view Id, std::string_view countryStr) const;

    // Adds refresh at the end; the same owner and operation may subscribe more than once.
    void Subscribe(Refresh refresh);
    // Removes the first subscription with the same owner and operation, if any.
    void UnSubscribe(const Refresh& refresh);
    // Runs every subscriber in order, then stores the current language as the player's choice
    // (nothing is stored while the current value is no language).
    void NotifyLanguageChange();

    // The table of a language, read now if it was still to come; nullptr for Max and values
    // outside the range.
    const MessageTable* TableOf(LanguageType eLanguageType) const;
    // Whether the table of a language holds its file's rows already (for tests and the
    // driver); reads nothing.
    bool IsTableLoaded(LanguageType eLanguageType) const;

    // Naming of languages: the country text ("Kr", …, "turk") and the stored name ("Korean",
    // …, "Turk"), both empty outside 0-14, and back from a stored name (nothing for an unknown
    // name or "Max").
    static std::string GetLanguageTypeStr(LanguageType eLanguageType);
    static std::string GetLanguageTypeName(LanguageType eLanguageType);
    static std::optional<LanguageType> LanguageTypeOfName(std::string_view name);
    // Whether key deciphers the shipped message tables (tried on the first one there is);
    // true when there are none to try.
    static bool KeyDeciphersTables(const std::string& key);
    // The language a first start picks for a device language by English name ("Korean",
    // "ChineseSimplified", …); English for every other one, "Chinese" without its form included.
    static LanguageType LanguageTypeForSystemLanguage(std::string_view systemLanguage);
    // The device language's English name of a language ("Korean", "ChineseSimplified", …).
    static std::string SystemLanguageOf(LanguageType eLanguageType);

private:
    struct Preload;

    // Reads the current language's table from "Table/Message_*" with the table key of the
    // settings, and hands the others to the worker.
    void LoadData();
    // The table at index, read here unless it is loaded or the worker has it ready.
    MessageTable& Ensure(std::size_t index) const;
    // Runs the subscribers' refreshes, in subscription order.
    void RunRefreshes();
    // Points the font fallback chain at the current language's faces.
    void ApplyFontChain() const;

    mutable std::array<bool, static_cast<std::size_t>(LanguageType::Max)> mLoaded{};
    // The tables a lookup found missing: their arrival refreshes the screens' texts.
    mutable std::array<bool, static_cast<std::size_t>(LanguageType::Max)> mMissing{};
    uint64_t mSeenGeneration = 0;
    std::string mTableKey;
    std::unique_ptr<Preload> mPreload;
};
