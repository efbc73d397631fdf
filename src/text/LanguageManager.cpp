// The language manager: choosing the language, reading its tables, lookups, change notices.
#include "text/LanguageManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <span>
#include <utility>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
// Emscripten builds without pthreads leave this undefined; mPreload then stays null and Ensure
// reads each table on the main thread when it is first needed.
#define TILERISE_TABLE_WORKER 1
#endif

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

// A LanguageType is cast straight to a row index, so the order must match the enum: row 4 is
// China_TW. A row too many does not compile, but one too few would leave null pointers at the end.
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

// Covers Max and values outside the enum: 15 and -1 give nullptr, 14 gives the Turkish row.
const Language* Find(LanguageType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kLanguageCount ? &Languages()[index] : nullptr;
}

LanguageType TypeAt(std::size_t index) { return static_cast<LanguageType>(index); }

std::size_t IndexOf(LanguageType type) { return static_cast<std::size_t>(type); }

bool Parse(MessageTable& table, const std::string& bytes, const char* resource) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return table.LoadFile(std::span(data, bytes.size()), resource);
}

}  // namespace

// The worker that reads the other languages' tables while the title runs. The main thread claims
// a table it needs before the worker gets to it and reads that one itself.
struct LanguageManager::Preload {
    // Guards ready, claimed and finished, which both threads write. The worker never touches
    // mLoaded or the manager's own tables, so the main thread uses those without a lock.
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::array<std::optional<MessageTable>, kLanguageCount> ready;
    std::array<bool, kLanguageCount> claimed{};
    // True once nothing more will come from the worker for this table: it was read, could not be
    // read, or the main thread took it over.
    std::array<bool, kLanguageCount> finished{};
    std::atomic<bool> stop{false};
#ifdef TILERISE_TABLE_WORKER
    std::thread worker;
#endif

    // Run looks at stop between tables, so this waits at most for the table in hand. The join is
    // required: the thread uses these members, and destroying a joinable std::thread terminates
    // the program.
    ~Preload() {
        stop = true;
#ifdef TILERISE_TABLE_WORKER
        if (worker.joinable()) worker.join();
#endif
    }

    // Files are resolved on the main thread (the search paths are its own); the worker
    // only reads and deciphers.
    void Run(std::array<std::optional<std::string>, kLanguageCount> files, std::string key) {
        for (std::size_t i = 0; i < files.size() && !stop; ++i) {
            {
                // The claim is made under the lock but the file is read outside it, so the main
                // thread can claim or collect other tables meanwhile.
                std::lock_guard lock(mutex);
                if (claimed[i]) continue;
                claimed[i] = true;
            }
            std::optional<MessageTable> table;
            if (files[i]) {
                std::ifstream in(*files[i], std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
                if (in.good() || in.eof()) {
                    table.emplace(key);
                    Parse(*table, bytes, Languages()[i].resource);
                }
            }
            std::lock_guard lock(mutex);
            // A file that could not be read leaves ready[i] empty but still counts as finished;
            // otherwise Ensure would wait for it forever and Update would never release the
            // Preload.
            ready[i] = std::move(table);
            finished[i] = true;
            finishedOne.notify_all();
        }
    }
};

// Defined here because the unique_ptr member needs the complete Preload, which the header only
// declares.
LanguageManager::LanguageManager() = default;
LanguageManager::~LanguageManager() = default;

void LanguageManager::Init() {
    // A stored value that names no language is damaged data; the device language decides then.
    const std::string stored = engine::PlayerPrefs::GetString(Constant::LANGUAGE_TYPE);
    // A stored "Turk" wins over the device language. A stored "Max" matches no row, so a "Russian"
    // device then gives Russia.
    meCurLanguageType = LanguageTypeOfName(stored).value_or(
        LanguageTypeForSystemLanguage(engine::Device::systemLanguage()));
    mCountryStr = GetLanguageTypeStr(meCurLanguageType);
    LoadData();
    ApplyFontChain();
    ManagerBase::Init();
}

void LanguageManager::LoadData() {
    mTableKey = GameSettings().GetString("tableKey");
    for (const Language& language : Languages()) (this->*language.table).mDESKey = mTableKey;
    const std::size_t current = IndexOf(meCurLanguageType);
    // Read before the worker exists: mPreload is still null, so Ensure goes straight to the file
    // and the first screens have their texts.
    if (current < kLanguageCount) Ensure(current);
#ifdef TILERISE_TABLE_WORKER
    std::array<std::optional<std::string>, kLanguageCount> files;
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (!mLoaded[i]) files[i] = engine::Resources::ResolveFile(Languages()[i].resource);
    mPreload = std::make_unique<Preload>();
    // No lock is needed before the thread starts. The mark stands even if the file was missing, as
    // Update then retries it through mMissing.
    if (current < kLanguageCount) mPreload->claimed[current] = mPreload->finished[current] = true;
    // The thread keeps a plain pointer, which stays valid because the Preload's destructor joins
    // the thread before its members go.
    Preload* preload = mPreload.get();
    mPreload->worker = std::thread([preload, files = std::move(files), key = mTableKey]() mutable {
        preload->Run(std::move(files), std::move(key));
    });
#endif
}

// Tries three sources in turn: the table already in place, the worker's result, then the file
// itself. Callers check the index first, and calls belong on the main thread, since mLoaded and
// the tables change without a lock.
MessageTable& LanguageManager::Ensure(std::size_t index) const {
    const Language& language = Languages()[index];
    // The tables are mutable (read on first need); a member pointer does not carry that.
    MessageTable& table = const_cast<LanguageManager*>(this)->*language.table;
    if (mLoaded[index]) return table;
    if (mPreload) {
        std::unique_lock lock(mPreload->mutex);
        // An unclaimed table is taken over, and marking it finished too keeps Update from holding
        // the Preload for it. For a claimed one the wait releases the mutex, so the worker can
        // deliver.
        if (!mPreload->claimed[index]) {
            // Read below, here: the worker skips it.
            mPreload->claimed[index] = mPreload->finished[index] = true;
        } else if (!mPreload->finished[index]) {
            // The worker is on this very table; it is done sooner than a second read.
            mPreload->finishedOne.wait(lock, [&] { return mPreload->finished[index]; });
        }
        // Empty when this thread took the table over or the worker could not read it; both fall
        // through to the read below, by then without the lock.
        if (std::optional<MessageTable>& ready = mPreload->ready[index]) {
            table = std::move(*ready);
            ready.reset();
            mLoaded[index] = true;
            return table;
        }
    }
    // Not there (yet): empty until a later lookup finds the file.
    const std::optional<std::string> bytes = engine::Resources::LoadBytes(language.resource);
    // While the file is missing, each lookup tries it again. mMissing tells Update that screens
    // may be showing empty texts and need a refresh once it lands.
    if (!bytes) {
        mMissing[index] = true;
        return table;
    }
    table.mDESKey = mTableKey;
    Parse(table, *bytes, language.resource);
    mLoaded[index] = true;
    return table;
}

void LanguageManager::Update() {
    if (mPreload) {
        bool all = true;
        {
            std::lock_guard lock(mPreload->mutex);
            for (std::size_t i = 0; i < kLanguageCount; ++i) {
                if (std::optional<MessageTable>& ready = mPreload->ready[i]; ready && !mLoaded[i]) {
                    (this->*Languages()[i].table) = std::move(*ready);
                    mLoaded[i] = true;
                    ready.reset();
                }
                all = all && mPreload->finished[i];
            }
        }
        // Done after the lock above is released, since this destroys the mutex. By now the worker
        // has no table left to read, so the join is short.
        if (all) mPreload.reset();
    }
    // Tables found missing are looked for again once files arrive; the screens then read
    // their texts again, as on a language change.
    if (engine::Resources::Generation() == mSeenGeneration) return;
    mSeenGeneration = engine::Resources::Generation();
    bool landed = false;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (!mMissing[i]) continue;
        if (Ensure(i); mLoaded[i]) {
            mMissing[i] = false;
            landed = true;
        }
    }
    // One refresh serves all the tables that landed in this pass. The language itself is
    // unchanged, so neither the font chain nor the stored choice needs an update.
    if (landed) RunRefreshes();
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
    const auto index = static_cast<std::size_t>(language - languages.begin());
    // Although the method is const, this may read a file or wait for the worker to finish this
    // table.
    const MessageData* data = Ensure(index).Get(Id);
    // A table still to come shows nothing rather than a wrong text, and is no fault.
    if (!data && !mLoaded[index]) return {};
    if (!data) {
        engine::Debug::LogError("Missing Message String : " + std::string(Id));
        return {};
    }
    return ReplaceLineBreakMarks(data->mMessage);
}

const MessageTable* LanguageManager::TableOf(LanguageType eLanguageType) const {
    return Find(eLanguageType) ? &Ensure(IndexOf(eLanguageType)) : nullptr;
}

bool LanguageManager::IsTableLoaded(LanguageType eLanguageType) const {
    return Find(eLanguageType) && mLoaded[IndexOf(eLanguageType)];
}

// Subscribers.

void LanguageManager::Subscribe(Refresh refresh) {
    // A null owner ties the subscription to no object; RunRefreshes then keeps it until it is
    // unsubscribed.
    engine::Ref<const engine::Object> alive(refresh.owner);
    languageRefreshes.push_back({std::move(refresh), std::move(alive)});
}

void LanguageManager::UnSubscribe(const Refresh& refresh) {
    // A std::function cannot be compared, so the owner and operation text identify the
    // subscription. One subscribed twice takes two calls to remove.
    const auto same = std::find_if(
        languageRefreshes.begin(), languageRefreshes.end(), [&](const Subscription& s) {
            return s.refresh.owner == refresh.owner && s.refresh.operation == refresh.operation;
        });
    if (same != languageRefreshes.end()) languageRefreshes.erase(same);
}

// The caller sets meCurLanguageType and mCountryStr beforehand. The refreshes look texts up by the
// country text, while the font chain and the stored name follow the type.
void LanguageManager::NotifyLanguageChange() {
    // Texts refreshed below are laid out with the new language's faces.
    ApplyFontChain();
    RunRefreshes();
    if (Find(meCurLanguageType))
        engine::PlayerPrefs::SetString(Constant::LANGUAGE_TYPE,
                                       GetLanguageTypeName(meCurLanguageType));
}

void LanguageManager::RunRefreshes() {
    std::erase_if(languageRefreshes,
                  [](const Subscription& s) { return s.refresh.owner != nullptr && !s.alive; });
    // A refresh may subscribe or unsubscribe; this round runs the list as it was.
    const std::vector<Subscription> round = languageRefreshes;
    for (const Subscription& s : round) {
        // Checked again because an earlier refresh in this round may have destroyed the screen. A
        // subscription removed during the round still runs this once if its owner lives.
        if (s.refresh.owner != nullptr && !s.alive) continue;
        if (s.refresh.run) s.refresh.run();
    }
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

// The first table that can be found and read decides alone; a file that resolves but cannot be
// read is passed over.
bool LanguageManager::KeyDeciphersTables(const std::string& key) {
    for (const Language& language : Languages()) {
        // Only a table that is there: one still to come is not asked for at boot.
        if (!engine::Resources::ResolveFile(language.resource)) continue;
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

// The match is exact: "ChineseTraditional" is in row 4 and gives China_TW, while "Chinese" matches
// no row and gives English.
LanguageType LanguageManager::LanguageTypeForSystemLanguage(std::string_view systemLanguage) {
    const auto& languages = Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].systemLanguage == systemLanguage) return TypeAt(i);
    return LanguageType::English;
}

// A value that names no language gives "English" rather than an empty text, so the font chain
// still gets a language name.
std::string LanguageManager::SystemLanguageOf(LanguageType eLanguageType) {
    const Language* language = Find(eLanguageType);
    return language ? language->systemLanguage : "English";
}
