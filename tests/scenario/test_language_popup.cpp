// The language list: every language named in itself, the current one highlighted, a pick
// taking effect at once everywhere and surviving a restart, and closing the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "harness/GameSession.h"
#include "text/LanguageButton.h"
#include "text/LanguageManager.h"
#include "text/LanguagePopUp.h"

using nlohmann::json;

namespace {

// Lookup path of the list's window. kList below ends in a slash so that a country code can be
// appended directly: kList + "Kr" is a button and kList + "Kr/Text" its label.
const std::string kPopup = "popup:Language";
const std::string kList = kPopup + "/Scroll View/Viewport/Content/";

// One expected row per language. The country is both the name of the button's object in the list
// and the value of mCountryStr once that language is current, so the same string finds the button
// and checks the pick.
struct Language {
    const char* country;
    const char* label;       // its message "Language"
    const char* title;       // its message "LanguageOption"
    const char* storedName;  // under "LANGUAGE_TYPE"
};

// In list order.
constexpr std::array<Language, 15> kLanguages = {{
    {"Kr", "한국어", "언어 설정", "Korean"},
    {"En", "English", "Language", "English"},
    {"Jp", "日本語", "言語", "Japanese"},
    {"zhCN", "简体中文", "语言", "China_CN"},
    {"zhTW", "繁體中文", "語言", "China_TW"},
    {"Ru", "Русский", "Язык", "Russia"},
    {"Fr", "Français", "Langue", "France"},
    {"Es", "Español", "Idioma", "Spain"},
    {"Pt", "Português", "Idioma", "Portugal"},
    {"De", "Deutsch", "Sprache", "Germany"},
    {"Th", "ไทย", "ภาษา", "Thailand"},
    {"Vi", "Tiếng Việt", "Ngôn ngữ", "Vietnam"},
    {"Id", "Bahasa Indonesia", "Bahasa", "Indonesia"},
    {"It", "Italiano", "Lingua", "Italy"},
    {"turk", "Türkçe", "Dil", "Turk"},
}};

// Options for a session whose device language is the given one. Tests that start a session without
// them rely on it starting in English.
GameSession::Options On(const std::string& lang) {
    GameSession::Options options;
    options.lang = lang;
    return options;
}

// The country must be one from kLanguages: the search result is dereferenced without comparing it
// to the end.
const Language& Named(const std::string& country) {
    return *std::find_if(kLanguages.begin(), kLanguages.end(),
                         [&](const Language& l) { return l.country == country; });
}

void OpenList() { UIManager::Instance()->OpenPopup(UIManager::Language, true); }

engine::GameObject* Object(const std::string& path) { return engine::Driver::Resolve(path).object; }

// Null when the object isn't there or carries no LanguageButton. The path is resolved on every
// call, so no pointer is kept across a restart.
LanguageButton* ButtonOf(const std::string& country) {
    engine::GameObject* g = Object(kList + country);
    return g ? g->GetComponent<LanguageButton>() : nullptr;
}

// The countries whose button shows the selected colour; every other must show the normal one.
std::vector<std::string> Highlighted() {
    std::vector<std::string> selected;
    for (const Language& l : kLanguages) {
        LanguageButton* button = ButtonOf(l.country);
        engine::Image* image = button ? button->buttonImage.Get() : nullptr;
        if (!image) {
            ADD_FAILURE() << "no button image for " << l.country;
            continue;
        }
        // Both colours come from the button itself, so the check holds whatever they are set to. A
        // button in neither colour fails the expectation below instead of passing as unselected.
        if (image->color == button->_selectedColor)
            selected.push_back(l.country);
        else
            EXPECT_EQ(image->color, button->_normalColor) << l.country;
    }
    return selected;
}

// A missing text becomes a placeholder, so a comparison fails with a readable value instead of
// throwing.
std::string Title(GameSession& session) {
    return session.Find(kPopup + "/Top/Title").text.value_or("<no text>");
}

// How many subscriptions the list holds with the language manager.
int ListSubscriptions() {
    engine::GameObject* g = Object(kPopup);
    const auto* popup = g ? g->GetComponent<LanguagePopUp>() : nullptr;
    if (!popup) ADD_FAILURE() << "no language popup";
    int count = 0;
    // Matched by the owner's address, so subscriptions other objects hold with the manager aren't
    // counted.
    for (const auto& s : LanguageManager::Instance()->languageRefreshes)
        if (s.refresh.owner == popup) ++count;
    return count;
}

}  // namespace

TEST(LanguagePopup, TheListNamesEveryLanguageInItselfInLanguageOrder) {
    GameSession session(On("Korean"));
    OpenList();
    EXPECT_EQ(session.State()["popups"], json({"Language"}));
    EXPECT_EQ(Title(session), "언어 설정");

    // The trailing slash is cut off to get the container itself, whose children are the buttons.
    engine::GameObject* content = Object(kList.substr(0, kList.size() - 1));
    ASSERT_NE(content, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < content->transform()->childCount(); ++i) {
        engine::GameObject* child = content->transform()->GetChild(i)->gameObject();
        // Inactive children are skipped, which keeps the hidden template out. The names are
        // gathered in child order, so the comparison below checks order as well as presence.
        if (child->activeSelf()) shown.push_back(child->name());
    }
    std::vector<std::string> countries;
    for (const Language& l : kLanguages) countries.push_back(l.country);
    EXPECT_EQ(shown, countries) << "the template stays hidden; the copies follow it in order";

    for (const Language& l : kLanguages) {
        const GameSession::FindResult label = session.Find(kList + l.country + "/Text");
        EXPECT_TRUE(label.active) << l.country;
        EXPECT_EQ(label.text, l.label) << l.country;
    }
}

// A language list must show each language's Han characters as that language writes them, not
// as the current language would: the same code points differ between the four CJK faces.
TEST(LanguagePopup, EachLabelDrawsWithItsOwnLanguagesFaces) {
    struct Case {
        const char* country;
        const char* face;
    };
    const Case cases[] = {{"Jp", "NotoSansJP-Regular"},
                          {"Kr", "NotoSansKR-Regular"},
                          {"zhCN", "NotoSansSC-Regular"},
                          {"zhTW", "NotoSansTC-Regular"}};
    // Each device language gets a session of its own, which makes sixteen pairs of device and
    // label. The Jp label, for example, must use the JP face on a Korean device too.
    for (const char* device : {"Japanese", "Korean", "ChineseSimplified", "ChineseTraditional"}) {
        GameSession session(On(device));
        OpenList();
        for (const Case& c : cases) {
            const auto* label = Object(kList + c.country + "/Text")->GetComponent<engine::Text>();
            ASSERT_NE(label, nullptr) << c.country;
            // A set folds the glyphs into the distinct faces they use. Exactly one is accepted: a
            // label that borrows a glyph from a second face gives two names, and a label without
            // glyphs gives an empty set, so both fail.
            std::set<std::string> faces;
            for (const engine::TextLine& line : label->layout().lines)
                for (const engine::TextGlyph& glyph : line.glyphs)
                    faces.insert(glyph.font ? glyph.font->name() : "<none>");
            EXPECT_EQ(faces, std::set<std::string>{c.face}) << c.country << " on " << device;
        }
    }
}

TEST(LanguagePopup, TheCurrentLanguagesButtonIsTheSelectedOne) {
    struct Case {
        const char* device;
        const char* country;
    };
    // Dutch has no row in kLanguages and must fall back to English; the others select their own
    // row.
    const Case cases[] = {
        {"Korean", "Kr"}, {"English", "En"}, {"Dutch", "En"}, {"Thai", "Th"}, {"Turkish", "turk"}};
    for (const Case& c : cases) {
        GameSession session(On(c.device));
        OpenList();
        EXPECT_EQ(Highlighted(), std::vector<std::string>{c.country}) << c.device;
    }
}

TEST(LanguagePopup, APickTakesEffectAtOnceAndTheListStaysOpen) {
    GameSession session;
    OpenList();
    session.Frames(1);
    // Each pick starts from the one before, and no two neighbours are equal, so every tap is a
    // real change. En comes fourth to cover the way back to the starting language.
    for (const char* pick : {"Jp", "Kr", "Ru", "En", "zhTW"}) {
        const Language& l = Named(pick);
        // Tap reports the path of what took the press. PathOf puts the button's path in the same
        // form, so equality shows that the button itself was hit.
        EXPECT_EQ(session.Tap(kList + pick), engine::Driver::PathOf(Object(kList + pick))) << pick;
        EXPECT_EQ(LanguageManager::Instance()->mCountryStr, pick);
        // Exactly one entry is expected, so this also proves that the previous pick lost its
        // highlight.
        EXPECT_EQ(Highlighted(), std::vector<std::string>{pick});
        EXPECT_EQ(Title(session), l.title) << pick;
        EXPECT_EQ(session.PrefsGet("LANGUAGE_TYPE").text, l.storedName) << pick;
        EXPECT_EQ(session.State()["popups"], json({"Language"})) << pick;
        EXPECT_EQ(session.Find(kList + "Kr/Text").text, "한국어") << "labels never follow the pick";
    }
}

// The device stays Korean while the pick is Russian, so Russian after the restart can only come
// from the stored choice, not from the device language.
TEST(LanguagePopup, ThePickIsTheLanguageAfterARestart) {
    GameSession session(On("Korean"));
    OpenList();
    session.Frames(1);
    session.Tap(kList + "Ru");
    session.Restart();
    EXPECT_EQ(LanguageManager::Instance()->meCurLanguageType, LanguageType::Russia);
    EXPECT_EQ(session.Command("msg LanguageOption"), json({{"text", "Язык"}}));
    // The list has to be opened again: the title and the highlight are read from the new run's
    // popup.
    OpenList();
    EXPECT_EQ(Title(session), "Язык");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Ru"});
}

TEST(LanguagePopup, TheCloseButtonClosesTheListAndItStopsFollowingChanges) {
    GameSession session;
    OpenList();
    session.Frames(1);
    EXPECT_EQ(ListSubscriptions(), 1);
    session.Tap(kPopup + "/Top/Button_close");
    EXPECT_EQ(session.State()["popups"], json::array());
    EXPECT_FALSE(session.Find(kPopup).active);
    // The count looks the popup up again and records a failure if it is gone, so a closed list
    // must still exist, only inactive and unsubscribed.
    EXPECT_EQ(ListSubscriptions(), 0);

    // A change made elsewhere while the list is closed shows when it opens again.
    LanguageManager* languages = LanguageManager::Instance();
    // The type and the country string are set by hand and then announced, bypassing the buttons.
    // The closed list must keep its old title, "Language", and read "Langue" only once opened.
    languages->meCurLanguageType = LanguageType::France;
    languages->mCountryStr = "Fr";
    languages->NotifyLanguageChange();
    EXPECT_EQ(Title(session), "Language");
    OpenList();
    EXPECT_EQ(Title(session), "Langue");
    EXPECT_EQ(ListSubscriptions(), 1);
}

// The popup stack names the list twice, yet both entries lead to one popup object, so opening it a
// second time must not add a second subscription.
TEST(LanguagePopup, OpenedAgainBeneathAnotherPopupItHoldsOneSubscription) {
    GameSession session;
    OpenList();
    UIManager::Instance()->OpenMsgPopup_OneBtn("Quit");
    OpenList();
    EXPECT_EQ(session.State()["popups"], json({"Language", "Msg", "Language"}));
    EXPECT_EQ(ListSubscriptions(), 1);
}

// A screen that subscribed on its own hears of the pick within the same press, after the
// list has been recoloured.
TEST(LanguagePopup, AScreenSubscribedElsewhereIsRelabelledAtOnce) {
    GameSession session;
    session.Frames(1);
    ASSERT_EQ(session.State()["scene"], "title");
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    auto* caption = screen->AddComponent<engine::Text>();
    std::vector<std::string> highlightedWhenTold;
    // The highlight is recorded inside the callback because a check after the tap couldn't show
    // the order. Had the screen been told before the recolouring, this would hold "En" instead of
    // "Es".
    auto relabel = [&] {
        caption->text = LanguageManager::Instance()->GetMsg("LanguageOption");
        highlightedWhenTold = Highlighted();
    };
    // The screen subscribes before the list opens, so the list can't owe its earlier recolouring
    // to having subscribed first.
    LanguageManager::Instance()->Subscribe({caption, "RefreshCaption", relabel});
    OpenList();
    session.Frames(1);
    session.Tap(kList + "Es");
    EXPECT_EQ(caption->text, "Idioma");
    EXPECT_EQ(highlightedWhenTold, std::vector<std::string>{"Es"});
}

// Only the first languages fit the window; the last is reached by scrolling, and until then a
// press where it would be lands on the window's frame, not on it.
TEST(LanguagePopup, TheLastLanguageIsReachedByScrollingTheList) {
    GameSession session;
    OpenList();
    session.Frames(2);
    const std::string last = kList + "turk";
    // The button exists but lies outside the visible window, so the tap must report some other
    // object and the language must stay English.
    EXPECT_NE(session.Tap(last), engine::Driver::PathOf(Object(last)));
    EXPECT_EQ(LanguageManager::Instance()->mCountryStr, "En");

    // A drag in steps: pressed at y 400, moved ten times from 500 to 1400, so it covers 1000 units
    // before the release. It starts on the list and must scroll it without picking a language.
    session.Press(540, 400);
    for (int y = 500; y <= 1400; y += 100) session.Move(540, static_cast<float>(y));
    session.Release(540, 1400);
    // Time passes before the tap so that scrolling left over from the drag doesn't move the button
    // away.
    session.Wait(2);
    EXPECT_EQ(session.Tap(last), engine::Driver::PathOf(Object(last)));
    EXPECT_EQ(LanguageManager::Instance()->mCountryStr, "turk");
    EXPECT_EQ(Title(session), "Dil");
}
