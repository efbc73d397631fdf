// The language manager: which language a start picks, lookups in every table, the
// subscribers of a language change, and the stored choice across restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScratchDir.h"
#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/crypto/DesCbc.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/FontLibrary.h"
#include "text/LanguageManager.h"

using engine::PlayerPrefs;

namespace {

// Drives the language manager through its singleton, with an in-memory preference store, a
// settable device language and tables found through the resource search paths. Each row of the
// list below ties one language's enum value to the texts that stand for it, and many cases loop
// over those rows. A start is a world reset, then the device language, then the first call for the
// manager, so stored values and tables have to be in place before it to count at boot. Later cases
// follow a change through NotifyLanguageChange to the subscribers, the store and the font chain,
// and then let tables and a font turn up after the start.
struct Language {
    LanguageType type;
    // Passed to GetMsg to address one table. It is a different text from the stored name: China_CN
    // has "zhCN" here and "China_CN" in the store.
    const char* country;
    // Doubles as the file's path below a search folder, without an extension. WriteTable creates
    // the file under exactly this name.
    const char* resource;
    const char* systemLanguage;
    const char* storedName;
    const char* ownName;  // the "Language" message of its real table
};

// The fixture writes one table per row, so a new language needs a row here before the table cases
// can cover it.
const std::vector<Language> kLanguages = {
    {LanguageType::Korean, "Kr", "Table/Message_Kor", "Korean", "Korean", "한국어"},
    {LanguageType::English, "En", "Table/Message_Eng", "English", "English", "English"},
    {LanguageType::Japanese, "Jp", "Table/Message_Jpn", "Japanese", "Japanese", "日本語"},
    {LanguageType::China_CN, "zhCN", "Table/Message_zh-CN", "ChineseSimplified", "China_CN",
     "简体中文"},
    {LanguageType::China_TW, "zhTW", "Table/Message_zh-TW", "ChineseTraditional", "China_TW",
     "繁體中文"},
    {LanguageType::Russia, "Ru", "Table/Message_ru", "Russian", "Russia", "Русский"},
    {LanguageType::France, "Fr", "Table/Message_fr-FR", "French", "France", "Français"},
    {LanguageType::Spain, "Es", "Table/Message_es-ES", "Spanish", "Spain", "Español"},
    {LanguageType::Portugal, "Pt", "Table/Message_pt-PT", "Portuguese", "Portugal", "Português"},
    {LanguageType::Germany, "De", "Table/Message_de", "German", "Germany", "Deutsch"},
    {LanguageType::Thailand, "Th", "Table/Message_th", "Thai", "Thailand", "ไทย"},
    {LanguageType::Vietnam, "Vi", "Table/Message_vi", "Vietnamese", "Vietnam", "Tiếng Việt"},
    {LanguageType::Indonesia, "Id", "Table/Message_id", "Indonesian", "Indonesia",
     "Bahasa Indonesia"},
    {LanguageType::Italy, "It", "Table/Message_it", "Italian", "Italy", "Italiano"},
    {LanguageType::Turk, "turk", "Table/Message_turk", "Turkish", "Turk", "Türkçe"},
};

// A fresh engine and memory store per case, on a given device language.
class LanguageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The search paths are shared by the whole process. They are saved before a derived SetUp
        // replaces them, which is why those call this one first.
        savedPaths_ = engine::Resources::SearchPaths();
        engine::World::Reset();
        // Opened anew for each case, so a language stored by one case cannot decide the start of
        // the next.
        PlayerPrefs::OpenMemory("t");
        engine::Device::Reset();
        engine::FontLibrary::Reset();
    }
    void TearDown() override {
        engine::World::Reset();
        PlayerPrefs::Close();
        engine::Device::Reset();
        engine::FontLibrary::Reset();
        engine::Resources::SetSearchPaths(savedPaths_);
        // Cleared after the paths are back, so that nothing loaded from a scratch folder answers
        // for the same resource name in a later test.
        engine::Resources::ClearCache();
    }

    // A player closing and reopening the app: the managers go, the store stays.
    static LanguageManager* Restart(const std::string& systemLanguage) {
        engine::World::Reset();
        // Set before Instance, because the manager picks its language as it starts. Setting it
        // afterwards would leave the choice already made.
        engine::Device::SetSystemLanguage(systemLanguage);
        return LanguageManager::Instance();
    }

    // Does the same as Restart; the name marks a case's first start. It is a true first start only
    // while the case has stored no language.
    static LanguageManager* Start(const std::string& systemLanguage) {
        return Restart(systemLanguage);
    }

    std::vector<std::string> savedPaths_;
};

// The build's own tables.
class RealTablesTest : public LanguageManagerTest {
protected:
    void SetUp() override {
        LanguageManagerTest::SetUp();
        // Has to follow the base SetUp, or the build's folders would be saved as the paths to
        // restore.
        engine::Resources::SetSearchPaths(AssetDirs());
    }
};

// Small tables enciphered here, one per language, each naming its own country text.
class FixtureTablesTest : public LanguageManagerTest {
protected:
    void SetUp() override {
        LanguageManagerTest::SetUp();
        for (const Language& l : kLanguages) {
            // Four rows, each an id, a tab and a text, but only three different ids, since "Twice"
            // comes twice. The country inside the "Name" text shows which table answered a lookup.
            WriteTable(l.resource, std::string("Name\tthe ") + l.country + " table\n" +
                                       "Lines\tone|two[n]three\n"
                                       "Twice\tfirst\n"
                                       "Twice\tsecond\n");
        }
        // The scratch folder is the only search path, so a table that was not written here is
        // missing instead of being found among the build's own.
        engine::Resources::SetSearchPaths({dir_.Path().string()});
        engine::Resources::ClearCache();
    }

    void WriteTable(const std::string& resource, const std::string& text) {
        const auto key = engine::DesCbc::KeyFromText(GameSettings().GetString("tableKey"));
        // A failed ASSERT leaves only this helper. The loop in SetUp goes on to the next language
        // with the failure recorded.
        ASSERT_TRUE(key);
        const std::vector<std::uint8_t> plain(text.begin(), text.end());
        // The key made from the "tableKey" setting is handed over twice, as cipher key and as CBC
        // starting block. The reader has to do the same to get the text back.
        const auto cipher = engine::DesCbc::Encipher(plain, *key, *key);
        ASSERT_TRUE(cipher);
        const auto path = dir_.Path() / resource;
        // The resource names contain a folder, as in "Table/Message_de", and opening an output
        // file does not create folders. Repeating the call for a folder that exists is harmless.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps cipher bytes that happen to equal a line feed from being translated on
        // Windows, which would change the data. The file is closed when the stream leaves scope,
        // before any start reads it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(cipher->data()),
                  static_cast<std::streamsize>(cipher->size()));
    }

    // Lives as long as the fixture object, which googletest destroys after TearDown, so the search
    // paths no longer point here when the folder goes.
    ScratchDir dir_;
};

// ---- Choosing the language ----------------------------------------------------------------

TEST_F(FixtureTablesTest, FirstStartFollowsTheDeviceLanguageAndStoresNothing) {
    struct Case {
        const char* device;
        LanguageType expected;
        const char* country;
    };
    // The rows after the fifteen languages all expect English. "korean" among them shows that the
    // device text is compared with its case, and "" that a device reporting nothing still gets a
    // language.
    const Case cases[] = {
        {"Korean", LanguageType::Korean, "Kr"},
        {"English", LanguageType::English, "En"},
        {"Japanese", LanguageType::Japanese, "Jp"},
        {"ChineseSimplified", LanguageType::China_CN, "zhCN"},
        {"ChineseTraditional", LanguageType::China_TW, "zhTW"},
        {"Russian", LanguageType::Russia, "Ru"},
        {"French", LanguageType::France, "Fr"},
        {"Spanish", LanguageType::Spain, "Es"},
        {"Portuguese", LanguageType::Portugal, "Pt"},
        {"German", LanguageType::Germany, "De"},
        {"Thai", LanguageType::Thailand, "Th"},
        {"Vietnamese", LanguageType::Vietnam, "Vi"},
        {"Indonesian", LanguageType::Indonesia, "Id"},
        {"Italian", LanguageType::Italy, "It"},
        {"Turkish", LanguageType::Turk, "turk"},
        // Everything else reads English, Chinese without its form included.
        {"Dutch", LanguageType::English, "En"},
        {"Chinese", LanguageType::English, "En"},
        {"korean", LanguageType::English, "En"},
        {"", LanguageType::English, "En"},
    };
    for (const Case& c : cases) {
        // Each turn drops the previous manager. Every turn still counts as a first start because
        // none of them stores a choice.
        const LanguageManager* m = Start(c.device);
        EXPECT_EQ(m->meCurLanguageType, c.expected) << c.device;
        EXPECT_EQ(m->mCountryStr, c.country) << c.device;
        EXPECT_EQ(m->GetMsg("Name"), std::string("the ") + c.country + " table") << c.device;
        // Asks for the key instead of the value, since an entry holding an empty text would
        // otherwise look like no entry.
        EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LANGUAGE_TYPE)) << c.device;
    }
}

TEST_F(FixtureTablesTest, ThePickedLanguageWinsOverTheDeviceAfterARestart) {
    LanguageManager* m = Start("Korean");
    // The type and the country text describe one choice and are set as a pair. The notify that
    // follows is what writes the choice to the store.
    m->meCurLanguageType = LanguageType::Germany;
    m->mCountryStr = LanguageManager::GetLanguageTypeStr(LanguageType::Germany);
    m->NotifyLanguageChange();
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LANGUAGE_TYPE), "Germany");

    // None of these devices would lead to German by itself: two have other tables and "Dutch"
    // falls back to English. Only the stored name can explain the result.
    for (const char* device : {"Korean", "English", "Dutch"}) {
        m = Restart(device);
        EXPECT_EQ(m->meCurLanguageType, LanguageType::Germany) << device;
        EXPECT_EQ(m->GetMsg("Name"), "the De table") << device;
    }
}

TEST_F(FixtureTablesTest, EveryStoredNameGivesItsLanguage) {
    for (const Language& l : kLanguages) {
        PlayerPrefs::SetString(Constant::LANGUAGE_TYPE, l.storedName);
        // The device stays Korean for every row, so each result other than Korean must come from
        // the stored name.
        const LanguageManager* m = Restart("Korean");
        EXPECT_EQ(m->meCurLanguageType, l.type) << l.storedName;
        EXPECT_EQ(m->mCountryStr, l.country) << l.storedName;
    }
}

TEST_F(FixtureTablesTest, AStoredValueThatNamesNoLanguageLeavesTheChoiceToTheDevice) {
    // Near misses as well as nonsense: "Max" is an enum value without a language, "korean" has the
    // wrong case and " Korean" a leading space.
    for (const char* stored : {"Klingon", "Max", "korean", "3", " Korean"}) {
        PlayerPrefs::SetString(Constant::LANGUAGE_TYPE, stored);
        // Japanese is neither the English fallback nor close to a stored value in the list, so a
        // wrong path to the choice would show.
        const LanguageManager* m = Restart("Japanese");
        EXPECT_EQ(m->meCurLanguageType, LanguageType::Japanese) << stored;
        EXPECT_EQ(m->mCountryStr, "Jp") << stored;
        EXPECT_EQ(PlayerPrefs::GetString(Constant::LANGUAGE_TYPE), stored) << "left as it was";
    }
}

// ---- Lookups ------------------------------------------------------------------------------

TEST_F(FixtureTablesTest, EveryCountryTextAddressesItsOwnTableAtOnce) {
    const LanguageManager* m = Start("Korean");
    for (const Language& l : kLanguages) {
        // No Update runs between the start and these lookups, so a table that the worker has not
        // delivered yet must still answer on its first use.
        EXPECT_EQ(m->GetMsg("Name", l.country), std::string("the ") + l.country + " table")
            << l.country;
        ASSERT_NE(m->TableOf(l.type), nullptr);
        // Three for four rows, because the repeated "Twice" counts once.
        EXPECT_EQ(m->TableOf(l.type)->miCount, 3) << l.country;
    }
    EXPECT_EQ(m->TableOf(LanguageType::Max), nullptr);
}

TEST_F(FixtureTablesTest, LookupsShowLineBreaksAndTheFirstRowOfAnId) {
    const LanguageManager* m = Start("English");
    // The row reads "one|two[n]three": both marks, "|" and "[n]", come back as line feeds.
    EXPECT_EQ(m->GetMsg("Lines"), "one\ntwo\nthree");
    EXPECT_EQ(m->GetMsg("Lines", "Th"), "one\ntwo\nthree");
    EXPECT_EQ(m->GetMsg("Twice"), "first");
}

TEST_F(FixtureTablesTest, CountryTextsMatchExactly) {
    const LanguageManager* m = Start("English");
    EXPECT_EQ(m->GetMsg("Name", "turk"), "the turk table");
    // Wrong case, a trailing space, an enum name and an empty text all miss. The empty one in
    // particular does not stand for the current language.
    for (const char* country : {"Turk", "TURK", "kr", "KR", "zhcn", "en", "", "Max", "En "})
        EXPECT_EQ(m->GetMsg("Name", country), "") << country;
}

TEST_F(FixtureTablesTest, AMissingIdGivesAnEmptyTextAndPrintsNothing) {
    const LanguageManager* m = Start("English");
    // Capturing begins after the start, so only what the two lookups print is judged.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string current = m->GetMsg("NoSuchId");
    const std::string other = m->GetMsg("NoSuchId", "Jp");
    // Both captures end before the first expectation, because googletest prints its own failures
    // to stdout and they would be swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(current, "");
    EXPECT_EQ(other, "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST_F(FixtureTablesTest, LookupsFollowTheCurrentLanguage) {
    LanguageManager* m = Start("English");
    // There is no notify here: GetMsg goes by the current fields at the time of the call, not by a
    // table fixed at the last notify.
    m->meCurLanguageType = LanguageType::Turk;
    m->mCountryStr = "turk";
    EXPECT_EQ(m->GetMsg("Name"), "the turk table");
}

TEST_F(LanguageManagerTest, AMissingTableLeavesOnlyThatLanguageEmpty) {
    ScratchDir empty;
    // Set before the start, which reads the current language's table and would otherwise find it
    // through the earlier paths.
    engine::Resources::SetSearchPaths({empty.Path().string()});
    // Has to begin before Start, as the message about the missing table is written while the
    // manager boots.
    testing::internal::CaptureStderr();
    const LanguageManager* m = Start("Korean");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Table/Message_Kor"), std::string::npos) << err;
    // A missing table does not change the choice. The language stays Korean and its lookups give
    // "" instead of falling back to English.
    EXPECT_EQ(m->meCurLanguageType, LanguageType::Korean);
    EXPECT_EQ(m->GetMsg("Language"), "");
}

// Needs no fixture, since the four conversions are static and are called without a manager.
TEST(LanguageTypeNames, CountryTextsAndStoredNames) {
    for (const Language& l : kLanguages) {
        EXPECT_EQ(LanguageManager::GetLanguageTypeStr(l.type), l.country);
        EXPECT_EQ(LanguageManager::GetLanguageTypeName(l.type), l.storedName);
        EXPECT_EQ(LanguageManager::LanguageTypeOfName(l.storedName), l.type);
        EXPECT_EQ(LanguageManager::SystemLanguageOf(l.type), l.systemLanguage);
    }
    // Casts make values that stand for no language, on both sides of the valid range. Each must
    // give an empty text, not a read outside a list.
    for (int outside : {15, 16, -1, 1000})
        EXPECT_EQ(LanguageManager::GetLanguageTypeStr(static_cast<LanguageType>(outside)), "")
            << outside;
}

// ---- The build's tables -------------------------------------------------------------------

TEST_F(RealTablesTest, EveryLanguageIsNamedInItselfFromItsOwnTable) {
    const LanguageManager* m = Start("English");
    for (const Language& l : kLanguages) {
        EXPECT_EQ(m->GetMsg("Language", l.country), l.ownName) << l.country;
        // A lower bound, not an exact count, so messages can be added freely while a table that
        // was read only in part still fails.
        EXPECT_GT(m->TableOf(l.type)->miCount, 100) << l.country;
    }
}

// ---- Subscribers --------------------------------------------------------------------------

class SubscriberTest : public FixtureTablesTest {
protected:
    // Builds a subscription that writes "who.operation" into calls_ when it runs. The owner is
    // what identifies the entry, while who is only a label for the log. The texts are copied into
    // the callback, but the fixture is held by pointer, so the callback must not run after the
    // fixture is gone.
    LanguageManager::Refresh Noting(const engine::Object* owner, const std::string& who,
                                    const std::string& operation) {
        return {owner, operation,
                [this, who, operation] { calls_.push_back(who + "." + operation); }};
    }
    // Filled in the order the callbacks run, so comparing the whole list checks order, omissions
    // and repeats together.
    std::vector<std::string> calls_;
};

TEST_F(SubscriberTest, UnSubscribeRemovesTheFirstEntryOfTheSameObjectAndOperation) {
    LanguageManager* m = Start("English");
    engine::GameObject* lobby = engine::GameObject::Create("Lobby");
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    m->Subscribe(Noting(lobby, "lobby", "Refresh"));
    m->Subscribe(Noting(popup, "popup", "Refresh"));
    m->Subscribe(Noting(lobby, "lobby", "Title"));
    m->Subscribe(Noting(lobby, "lobby", "Refresh"));

    // The callback is left empty, as an entry is matched by owner and operation alone. Two entries
    // match and the earlier one goes. Had the later one gone, "lobby.Refresh" would lead the
    // expected list instead of ending it.
    m->UnSubscribe({lobby, "Refresh", {}});
    m->UnSubscribe({popup, "Title", {}});  // no such entry
    // A null owner matches none of the entries, even though "Refresh" is an operation in the list.
    m->UnSubscribe({nullptr, "Refresh", {}});
    m->NotifyLanguageChange();
    EXPECT_EQ(calls_, (std::vector<std::string>{"popup.Refresh", "lobby.Title", "lobby.Refresh"}));
}

TEST_F(SubscriberTest, NotifyRunsSubscribersInOrderThenStoresTheLanguage) {
    LanguageManager* m = Start("English");
    engine::GameObject* owner = engine::GameObject::Create("Popup");
    std::vector<std::string> storedDuringRefresh;
    m->Subscribe(Noting(owner, "popup", "First"));
    m->Subscribe({owner, "Peek", [&] {
                      storedDuringRefresh.push_back(
                          PlayerPrefs::GetString(Constant::LANGUAGE_TYPE, "<none>"));
                  }});
    m->Subscribe(Noting(owner, "popup", "Last"));

    m->meCurLanguageType = LanguageType::Turk;
    m->mCountryStr = "turk";
    m->NotifyLanguageChange();
    EXPECT_EQ(calls_, (std::vector<std::string>{"popup.First", "popup.Last"}));
    EXPECT_EQ(storedDuringRefresh, std::vector<std::string>{"<none>"});
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LANGUAGE_TYPE), "Turk");
}

TEST_F(SubscriberTest, ACurrentValueOfNoLanguageIsNotStored) {
    LanguageManager* m = Start("English");
    // Subscribers may still be told of such a value, but it has no name that a later start could
    // read back, so no key may appear.
    m->meCurLanguageType = LanguageType::Max;
    m->mCountryStr = "";
    m->NotifyLanguageChange();
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LANGUAGE_TYPE));
}

TEST_F(SubscriberTest, AScreenDestroyedWithoutUnsubscribingIsNotCalled) {
    LanguageManager* m = Start("English");
    engine::GameObject* gone = engine::GameObject::Create("Lobby");
    engine::GameObject* open = engine::GameObject::Create("Popup");
    m->Subscribe(Noting(gone, "lobby", "Refresh"));
    m->Subscribe(Noting(open, "popup", "Refresh"));
    engine::Destroy(gone);
    // One frame runs between the destroy and the notify, so that the object is really gone by
    // then. The pointer to it must not be used from here on.
    engine::World::Frame(1 / 60.f);

    m->NotifyLanguageChange();
    EXPECT_EQ(calls_, std::vector<std::string>{"popup.Refresh"});
    // The entry of the destroyed owner is also dropped from the list and not merely skipped, so
    // dead entries do not pile up.
    EXPECT_EQ(m->languageRefreshes.size(), 1u);
}

TEST_F(SubscriberTest, ARefreshMayUnsubscribeItself) {
    LanguageManager* m = Start("English");
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    // Removes its own entry while the notify is still going through the list. The entry behind it
    // must be neither skipped nor run twice, so the first notify gives both calls and the second
    // only "popup.Refresh".
    m->Subscribe({popup, "Once", [&] {
                      calls_.push_back("popup.Once");
                      m->UnSubscribe({popup, "Once", {}});
                  }});
    m->Subscribe(Noting(popup, "popup", "Refresh"));
    m->NotifyLanguageChange();
    m->NotifyLanguageChange();
    EXPECT_EQ(calls_, (std::vector<std::string>{"popup.Once", "popup.Refresh", "popup.Refresh"}));
}

// ---- Fonts --------------------------------------------------------------------------------

TEST_F(FixtureTablesTest, TheFontChainFollowsTheLanguage) {
    LanguageManager* m = Start("Korean");
    // An ASSERT, because calling front() on an empty chain is undefined and the case must stop
    // first.
    ASSERT_FALSE(engine::FontLibrary::FallbackChain().empty());
    EXPECT_EQ(engine::FontLibrary::FallbackChain().front(), "NotoSansKR-Regular");

    struct Case {
        LanguageType type;
        const char* firstFace;
    };
    // Languages without faces of their own show other scripts' Han characters as Japanese.
    const Case cases[] = {{LanguageType::Japanese, "NotoSansJP-Regular"},
                          {LanguageType::China_CN, "NotoSansSC-Regular"},
                          {LanguageType::China_TW, "NotoSansTC-Regular"},
                          {LanguageType::Thailand, "NotoSansThai-Regular"},
                          {LanguageType::Germany, "NotoSansJP-Regular"},
                          {LanguageType::Korean, "NotoSansKR-Regular"}};
    // The order matters: German after Thai shows that no Thai face is left in front, and Korean at
    // the end that the chain can return to where it began.
    for (const Case& c : cases) {
        m->meCurLanguageType = c.type;
        m->mCountryStr = LanguageManager::GetLanguageTypeStr(c.type);
        m->NotifyLanguageChange();
        ASSERT_FALSE(engine::FontLibrary::FallbackChain().empty());
        EXPECT_EQ(engine::FontLibrary::FallbackChain().front(), c.firstFace) << m->mCountryStr;
    }
}

// ---- Tables and faces on their way --------------------------------------------------------

TEST_F(FixtureTablesTest, TheOtherTablesComeInAfterTheBootWithTheirOwnTexts) {
    LanguageManager* m = Start("German");
    EXPECT_TRUE(m->IsTableLoaded(LanguageType::Germany)) << "the current table is read at boot";
    // The worker's tables are taken in by the frames that follow.
    for (int frame = 0; frame < 5000; ++frame) {
        bool all = true;
        for (const Language& l : kLanguages) all = all && m->IsTableLoaded(l.type);
        if (all) break;
        // Takes in what the worker has finished. The short sleep after it gives the worker time,
        // instead of spinning through all the turns at once.
        m->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const Language& l : kLanguages) {
        EXPECT_TRUE(m->IsTableLoaded(l.type)) << l.country;
        // Compares the text as well as the loaded flag, so a table put in another language's place
        // would be noticed.
        EXPECT_EQ(m->GetMsg("Name", l.country), std::string("the ") + l.country + " table");
    }
}

TEST_F(SubscriberTest, ACurrentTableThatArrivesLaterShowsNothingUntilThenAndRefreshesTheScreens) {
    const auto file = dir_.Path() / "Table/Message_de";
    const auto kept = dir_.Path() / "kept";
    // Moved away before the start, so the manager looks for its table and misses it. The name
    // "kept" is one that no lookup asks for.
    std::filesystem::rename(file, kept);
    std::vector<std::string> asked;
    // Installed before the start, since the current table is asked for there. It holds a reference
    // to a local list and so has to be removed before the case ends.
    engine::Resources::SetMissingHandler([&](const std::string& path) { asked.push_back(path); });
    LanguageManager* m = Start("German");
    engine::GameObject* lobby = engine::GameObject::Create("Lobby");
    m->Subscribe(Noting(lobby, "lobby", "Refresh"));

    EXPECT_EQ(m->GetMsg("Name"), "") << "nothing rather than another language's text";
    EXPECT_EQ(m->GetMsg("Name", "En"), "the En table");
    // Searches the list instead of comparing it, as other resources may be asked for as well.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Table/Message_de"), asked.end());
    m->Update();
    EXPECT_TRUE(calls_.empty()) << "nothing arrived yet";

    std::filesystem::rename(kept, file);
    // Called once the file is back in place. The announcement is what makes missing files worth
    // another look, so calling it earlier would find nothing.
    engine::Resources::Arrived();
    m->Update();
    // The second Update must not refresh again, which is why exactly one call is expected below.
    m->Update();
    engine::Resources::SetMissingHandler(nullptr);
    EXPECT_EQ(m->GetMsg("Name"), "the De table");
    EXPECT_EQ(calls_, std::vector<std::string>{"lobby.Refresh"}) << "refreshed once";
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LANGUAGE_TYPE), "") << "an arrival stores nothing";
}

TEST_F(SubscriberTest, AnotherLanguagesTableThatArrivesLaterRefreshesTheScreensToo) {
    // The language list names every language from its own table.
    const auto file = dir_.Path() / "Table/Message_Jpn";
    const auto kept = dir_.Path() / "kept";
    std::filesystem::rename(file, kept);
    LanguageManager* m = Start("German");
    engine::GameObject* list = engine::GameObject::Create("List");
    m->Subscribe(Noting(list, "list", "RefreshTitle"));
    EXPECT_EQ(m->GetMsg("Name", "Jp"), "");
    std::filesystem::rename(kept, file);
    engine::Resources::Arrived();
    m->Update();
    EXPECT_EQ(m->GetMsg("Name", "Jp"), "the Jp table");
    // The current language is German and its table was there all along, yet the screens are
    // refreshed, since they may show texts from any table.
    EXPECT_EQ(calls_, std::vector<std::string>{"list.RefreshTitle"});
}

TEST_F(FixtureTablesTest, AFaceThatArrivesLaterIsOpenedAndTextsShapeAgain) {
    std::optional<std::filesystem::path> font;
    for (const std::string& dir : AssetDirs())
        if (std::filesystem::exists(dir + "/Fonts/NotoSans-Regular.ttf"))
            font = dir + "/Fonts/NotoSans-Regular.ttf";
    ASSERT_TRUE(font);
    // Registers the face under a path that has no file yet, so the first request has to fail.
    engine::FontLibrary::AddFace("Later", "Fonts/Later.ttf");
    // Keeps the expected message about the missing file out of the test output. What was captured
    // is thrown away.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::FontLibrary::Face("Later"), nullptr);
    testing::internal::GetCapturedStderr();
    std::filesystem::create_directories(dir_.Path() / "Fonts");
    std::filesystem::copy_file(*font, dir_.Path() / "Fonts/Later.ttf");
    EXPECT_EQ(engine::FontLibrary::Face("Later"), nullptr) << "looked for again only on arrival";
    // Taken just before the arrival. The number has to rise so that texts shaped without the face
    // can tell that their layout is out of date.
    const uint64_t before = engine::FontLibrary::version();
    engine::Resources::Arrived();
    EXPECT_GT(engine::FontLibrary::version(), before);
    EXPECT_NE(engine::FontLibrary::Face("Later"), nullptr);
}

}  // namespace
