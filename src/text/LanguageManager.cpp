// The language manager: choosing the language, reading its tables, lookups, change notices.
#include "text/LanguageManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/FontLibrary.h"

TILERISE_COMPONENT(LanguageManager);

namespace {

// Everything the game knows about a language, in LanguageType order.
struct Language {
    const char* name;            // stored under "LANGUAGE_TYPE"
    const char* country;         // addresses its table
    const char* resource;        // its table file
    const char* systemLanguage;  // the device language that picks it at first start
    MessageTable LanguageManager::*table;
};

constexpr int kLanguageCount = static_cast<int>(LanguageType::Max);

const std::array<Language, kLanguageCount>& Languages() {
    static const std::array<Language, kLanguageCount> languages = {{
        {"Korean", "Kr", "Table/Message_Kor", "Korean", &LanguageManager::mMessageTable_Kor},
        {"English", "En", "Table/Message_Eng", "English", &LanguageManager::mMessageTable_Eng},
        {"Japanese", "Jp", "Table/Message_Jpn", "Japanese", &LanguageManager::mMessageTable_Jpn},
        {"China_CN", "zhCN", "Table/Message_zh-CN", "ChineseSimplified",
         &LanguageManager::mMessageTable_zhCN},
        {"China_TW", "zhTW", "Table/Message_zh-TW", "ChineseTraditional",
         &LanguageManager::mMessageTable_zhTW},
        {"Russia", "Ru", "Table/Message_ru", "Russian", &LanguageManager::mMessageTable_RU},
        {"France", "Fr", "Table/Message_fr-FR", "French", &LanguageManager::mMessageTable_FR},
        {"Spain", "Es", "Table/Message_es-ES", "Spanish", &LanguageManager::mMessageTable_ES},
        {"Portugal", "Pt", "Table/Message_pt-PT", "Portuguese", &LanguageManager::mMessageTable_PT},
        {"Germany", "De", "Table/Message_de", "German", &LanguageManager::mMessageTable_DE},
        {"Thailand", "Th", "Table/Message_th", "Thai", &LanguageManager::mMessageTable_TH},
        {"Vietnam", "Vi", "Table/Message_vi", "Vietnamese", &LanguageManager::mMessageTable_VI},
        {"Indonesia", "Id", "Table/Message_id", "Indonesian", &LanguageManager::mMessageTable_ID},
        {"Italy", "It", "Table/Message_it", "Italian", &LanguageManager::mMessageTable_IT},
        {"Turk", "turk", "Table/Message_turk", "Turkish", &LanguageManager::mMessageTable_turk},
    }};
    return languages;
}

const Language* Find(LanguageType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kLanguageCount ? &Languages()[index] : nullptr;
}

LanguageType TypeAt(std::size_t index) { return static_cast<LanguageType>(index); }

}  // namespace

void LanguageManager::Init() {
    // A stored value that names no language is damaged data; the device language decides then.
    const std::string stored = engine::PlayerPrefs::GetString(Constant::LANGUAGE_TYPE);
    meCurLanguageType = LanguageTypeOfName(stored).value_or(
        LanguageTypeForSystemLanguage(engine::Device::systemLanguage()));
    mCountryStr = GetLanguageTypeStr(meCurLanguageType);
    LoadData();
    ApplyFontChain();
    ManagerBase::Init();
}

void LanguageManager::LoadData() {
    const std::string key = GameSettings().GetString("tableKey");
    for (const Language& language : Languages()) {
        MessageTable& table = this->*language.table;
        table.mDESKey = key;
        const std::optional<std::string> bytes = engine::Resources::LoadBytes(language.resource);
        if (!bytes) continue;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        table.LoadFile(std::span(data, bytes->size()), language.resource);
    }
}

void LanguageManager::ApplyFontChain() const {
    engine::FontLibrary::SetFallbackChain(SystemLanguageOf(meCurLanguageType));
}

// Lookups.

std::string LanguageManager::GetMsg(std::string_view Id) const { return GetMsg(Id, mCountryStr); }

std::string LanguageManager::GetMsg(std::string_view Id, std::string_view countryStr) const {
    const auto& languages = Languages();
    const auto language = std::find_if(languages.begin(), languages.end(),
                                       [&](const Language& l) { return l.country == countryStr; });
    if (language == languages.end()) return {};
    const MessageData* data = (this->*language->table).Get(Id);
    if (!data) {
        engine::Debug::LogError("Missing Message String : " + std::string(Id));
        return {};
    }
    return ReplaceLineBreakMarks(data->mMessage);
}

const MessageTable* LanguageManager::TableOf(LanguageType eLanguageType) const {
    const Language* language = Find(eLanguageType);
    return language ? &(this->*language->table) : nullptr;
}

// Subscribers.

void LanguageManager::Subscribe(Refresh refresh) {
    engine::Ref<const engine::Object> alive(refresh.owner);
    languageRefreshes.push_back({std::move(refresh), std::move(alive)});
}

void LanguageManager::UnSubscribe(const Refresh& refresh) {
    const auto same = std::find_if(
        languageRefreshes.begin(), languageRefreshes.end(), [&](const Subscription& s) {
            return s.refresh.owner == refresh.owner && s.refresh.operation == refresh.operation;
        });
    if (same != languageRefreshes.end()) languageRefreshes.erase(same);
}

void LanguageManager::NotifyLanguageChange() {
    // Texts refreshed below are laid out with the new language's faces.
    ApplyFontChain();
    std::erase_if(languageRefreshes,
                  [](const Subscription& s) { return s.refresh.owner != nullptr && !s.alive; });
    // A refresh may subscribe or unsubscribe; this round runs the list as it was.
    const std::vector<Subscription> round = languageRefreshes;
    for (const Subscription& s : round) {
        if (s.refresh.owner != nullptr && !s.alive) continue;
        if (s.refresh.run) s.refresh.run();
    }
    if (Find(meCurLanguageType))
        engine::PlayerPrefs::SetString(Constant::LANGUAGE_TYPE,
                                       GetLanguageTypeName(meCurLanguageType));
}

// Naming.

std::string LanguageManager::GetLanguageTypeStr(LanguageType eLanguageType) {
    const Language* language = Find(eLanguageType);
    return language ? language->country : "";
}

std::string LanguageManager::GetLanguageTypeName(LanguageType eLanguageType) {
    const Language* language = Find(eLanguageType);
    return language ? language->name : "";
}

bool LanguageManager::KeyDeciphersTables(const std::string& key) {
    for (const Language& language : Languages()) {
        const std::optional<std::string> bytes = engine::Resources::LoadBytes(language.resource);
        if (!bytes) continue;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        return TextParse::Deciphers(std::span(data, bytes->size()), key);
    }
    return true;
}

std::optional<LanguageType> LanguageManager::LanguageTypeOfName(std::string_view name) {
    const auto& languages = Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].name == name) return TypeAt(i);
    return std::nullopt;
}

LanguageType LanguageManager::LanguageTypeForSystemLanguage(std::string_view systemLanguage) {
    const auto& languages = Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].systemLanguage == systemLanguage) return TypeAt(i);
    return LanguageType::English;
}

std::string LanguageManager::SystemLanguageOf(LanguageType eLanguageType) {
    const Language* language = Find(eLanguageType);
    return language ? language->systemLanguage : "English";
}
