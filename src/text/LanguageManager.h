// The display language: which one is current, its message tables, and who hears of a change.
#pragma once

#include <cstdint>
#include <functional>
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
// language once at start (the player's stored choice, else the device's language), reads
// all fifteen tables at once so that no lookup ever meets a table still to come, answers
// lookups in any language, and tells the subscribed screens when the player picks another
// language. The font fallback chain follows the current language, so Han characters take the
// form of the language they are shown in.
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

    // One table per language, in LanguageType order.
    MessageTable mMessageTable_Kor;
    MessageTable mMessageTable_Eng;
    MessageTable mMessageTable_Jpn;
    MessageTable mMessageTable_zhCN;
    MessageTable mMessageTable_zhTW;
    MessageTable mMessageTable_RU;
    MessageTable mMessageTable_FR;
    MessageTable mMessageTable_ES;
    MessageTable mMessageTable_PT;
    MessageTable mMessageTable_DE;
    MessageTable mMessageTable_TH;
    MessageTable mMessageTable_VI;
    MessageTable mMessageTable_ID;
    MessageTable mMessageTable_IT;
    MessageTable mMessageTable_turk;

    LanguageType meCurLanguageType = LanguageType::English;
    // The country text of the current language.
    std::string mCountryStr = "En";
    // The subscribers, in subscription order.
    std::vector<Subscription> languageRefreshes;

    // Chooses the language and reads the tables; nothing is stored.
    void Init() override;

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

    // The table of a language; nullptr for Max and values outside the range.
    const MessageTable* TableOf(LanguageType eLanguageType) const;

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
    // Reads the fifteen tables from "Table/Message_*" with the table key of the settings.
    void LoadData();
    // Points the font fallback chain at the current language's faces.
    void ApplyFontChain() const;
};
