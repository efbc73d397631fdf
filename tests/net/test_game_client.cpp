// The game's server client in a running game: the daily configuration and its cache, the
// trace, the waiting popup, the customer-service calls, and everything a bad server sends.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Banner.h"
#include "Flow.h"
#include "GameSession.h"
#include "GameStore.h"
#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/Texture.h"
#include "engine/net/native/CurlTransport.h"
#include "engine/platform/Device.h"
#include "engine/render/PngWriter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Sprite.h"
#include "harness/TestServers.h"
#include "services/GameManagerTool.h"

using nlohmann::json;
using testnet::FakeServer;

namespace {

// SetUp registers the project under this name and no other, so a request that carried a different
// package name would be answered as an unknown project and not with result 0.
constexpr const char* kGame = "com.quillbarn.tilerise";

// Gives an opaque red picture: the buffer starts as zeros, then the first and fourth byte of each
// pixel become 255. The cache test relies on that red when it finds 255 in the first byte of the
// decoded banner. The result of Encode is dereferenced at once, so callers must pass sizes it can
// encode.
std::string Png(int width, int height) {
    // The cast comes first so that the whole product is worked out as size_t and not as int. A 420
    // x 97 banner takes 162960 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
    return *engine::PngWriter::Encode(rgba.data(), rgba.size(), width, height);
}

std::string Base64(const std::string& bytes) { return server::Base64Encode(bytes); }

// A PNG whose header claims a size it does not hold.
std::string ClaimedSize(std::string png, uint32_t width, uint32_t height) {
    // In a PNG the width stands at byte 16 and the height at byte 20, both with the highest byte
    // first. 20000 is 0x4E20, so the shifts by 24, 16, 8 and 0 write 00 00 4E 20. The pixel data
    // and the header's checksum stay as they were.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// One game, online, pointed at url, on its own data folder.
class ClientGame {
public:
    // The temporary stream closes at the end of its statement, so the settings file is complete
    // before the session that is given its path is built. The clock is fixed by default, which
    // makes the day that the cache is judged by independent of the day the tests run.
    ClientGame(const std::string& url, const std::string& clock = "2026-06-10T09:00:00",
               int timeoutMs = 1500)
        : settings_(dir_.path() + "/settings.json") {
        std::ofstream(settings_) << json{{"serverUrl", url}, {"serverTimeoutMs", timeoutMs}}.dump();
        GameSession::Options options;
        options.clock = clock;
        options.settingsFile = settings_;
        options.dataDir = dir_.path() + "/data";
        std::filesystem::create_directories(options.dataDir);
        session_ = std::make_unique<GameSession>(options);
        // Here and in Restart the network is put in place before the caller runs a frame through
        // Settle, so the client's start finds both a transport and a reachable network.
        Online();
    }
    // Members are destroyed after this body, so the session is ended by hand first; otherwise it
    // would outlive the transport. The transport is set for the whole process, and clearing it
    // keeps the next game from inheriting this one's.
    ~ClientGame() {
        session_.reset();
        engine::Http::SetTransport(nullptr);
    }

    // Starts the game again the next day (or at clock).
    void Restart(const std::string& clock) {
        // The data folder is the same as before, so what the client stored survives, as the cache
        // tests need. The clock is set before the caller's next frame, so the new start compares
        // the stored time with the new day.
        session_->Restart();
        session_->Clock(clock);
        Online();
    }
    GameSession& session() { return *session_; }
    // Can be null until frames have run, which is why Settle tests it. Ask again after a restart
    // instead of keeping the pointer from the run before.
    GameManagerTool* tool() { return GameManagerTool::sInstance.Get(); }

    // Frames until the client has started and every exchange is handled.
    bool Settle(double limitSeconds = 8) {
        // The limit is real time, since transfers take real time while the game's clock is set by
        // the test. The default of 8 seconds lies above the longest client time-out used here,
        // 5000 ms, so an exchange that times out still ends within it.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            // At least one frame runs before the first check, even when nothing is pending.
            session_->Frames(1);
            // No exchange is pending before the client has started either, so the count alone
            // would end the wait too early. A client that never starts makes this run to the limit
            // and give false.
            if (tool() && tool()->bStarted && tool()->pendingExchanges() == 0) return true;
            // The pause leaves the server's threads time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Frames until the exchanges started by hand are handled.
    bool Drain(double limitSeconds = 8) { return Settle(limitSeconds); }
    bool LoadingOpen() { return flow::IsOpen(*session_, "Loading"); }
    engine::PlainStore& plain() { return engine::PlayerPrefs::Plain(); }

private:
    // Shared by the constructor and Restart. The offline test goes round it on purpose, because it
    // always makes the network reachable.
    void Online() {
        engine::Http::SetTransport(engine::MakeCurlTransport());
        engine::Device::SetInternetReachable(true);
    }

    // The order matters: settings_ is built from the path of dir_, and members are destroyed in
    // reverse, so the folder object outlives the session that works in it.
    testnet::TempDir dir_;
    std::string settings_;
    std::unique_ptr<GameSession> session_;
};

// Holds a store on the same database file that the tests hand to RunningServer. A test can
// therefore act as the operator, queueing rewards or reading rows, while the server is answering
// the game.
class GameClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<server::GameStore>(server::OpenDatabase(db()));
        store->CreateSchema();
        store->AddProject(kGame);
        store_ = std::move(store);
    }
    std::string db() const { return dir_.path() + "/server.db"; }
    // The link is set for Android and iOS alike, so the tests don't depend on which of the two the
    // client picks. The ASSERT leaves just this helper, so a test goes on after a failure here,
    // though it is reported.
    void SetBanner(const std::string& png, const std::string& link = "https://promo.example/p") {
        int64_t uid = 0;
        ASSERT_EQ(store_->SetBanner(kGame, {"Spring", link, link, Base64(png)}, uid),
                  server::kSuccess);
    }

    testnet::TempDir dir_;
    std::unique_ptr<server::GameStore> store_;
};

// Runs three starts on one data folder and tells fetch from cache by the server's request count: 1
// after the first start, still 1 later that day, 2 on the next day.
TEST_F(GameClientTest, TheFirstStartOfADayFetchesTheNextOnesUseTheCache) {
    SetBanner(Png(420, 97));
    // A project starts at 0 percent, so 40 shows that the value really travelled from the store to
    // the client.
    store_->SetPercent(kGame, 40);
    testnet::RunningServer running(db());
    ASSERT_TRUE(running.ok());
    ClientGame game(running.BaseUrl());
    // The waiting popup stands while the request runs.
    game.session().Frames(2);
    ASSERT_TRUE(game.tool());
    EXPECT_EQ(game.tool()->DefaultURL(), running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    EXPECT_FALSE(game.LoadingOpen());
    EXPECT_EQ(running.server().requestsServed(), 1u);
    GameManagerTool* tool = game.tool();
    // The compared part stops before the image length, since that number depends on how the
    // encoder packed the picture. The rest fixes both the order and the wording of the lines.
    EXPECT_TRUE(
        tool->ResultString.starts_with("task : Config\nresult : 0  => 성공\npercent : 40\n"
                                       "bannerUID : 1\nbannerName : Spring\n"
                                       "androidUrl : https://promo.example/p\n"
                                       "iosUrl : https://promo.example/p\n"
                                       "bannerImage Length : "))
        << tool->ResultString;
    EXPECT_NE(tool->ResultString.find("\nresponseTime : "), std::string::npos);
    EXPECT_EQ(tool->IngameBannerURL, "https://promo.example/p");
    // Stops the test here if either is missing, because the next lines dereference both.
    ASSERT_TRUE(tool->Banner && tool->BannerSprite);
    EXPECT_EQ(tool->Banner->width(), 420);
    EXPECT_EQ(tool->Banner->height(), 97);
    EXPECT_EQ(tool->Banner->pixels()[0], 255);
    EXPECT_EQ(tool->BannerSprite->pivot(), (engine::Vector2{0, 0}));
    EXPECT_EQ(tool->BannerSprite->rect().width, 420);
    EXPECT_EQ(tool->percent, 40);
    EXPECT_EQ(game.plain().GetInt("bannerUID"), 1);
    EXPECT_EQ(game.plain().GetText("bannerName"), "Spring");
    EXPECT_EQ(game.plain().GetText("androidUrl"), "https://promo.example/p");
    EXPECT_FALSE(game.plain().GetText("bannerImage").empty());
    // The value counts steps of 100 nanoseconds from the start of year 1: 621355968000000000 up to
    // 1970, plus 1781082000 seconds times 10000000. It is kept as text.
    EXPECT_EQ(game.plain().GetText("ConfigTime"), "639166788000000000");  // 2026-06-10T09:00

    // Later the same day: nothing is sent, no popup opens, and the banner comes back.
    game.Restart("2026-06-10T23:59:00");
    ASSERT_TRUE(game.Settle());
    // A few more frames give a request that should not be sent the chance to show up before the
    // count is read.
    game.session().Frames(3);
    EXPECT_EQ(running.server().requestsServed(), 1u);
    EXPECT_EQ(game.tool()->IngameBannerURL, "https://promo.example/p");
    ASSERT_TRUE(game.tool()->Banner);
    EXPECT_EQ(game.tool()->Banner->width(), 420);
    // The trace is written when an exchange ends, so an empty one confirms that this run had none.
    EXPECT_TRUE(game.tool()->ResultString.empty());

    // The next day fetches again.
    game.Restart("2026-06-11T00:00:01");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(running.server().requestsServed(), 2u);
}

// The two starts are 10 hours apart, but the day of the month falls from 31 to 1 and the day of
// the year from 365 to 1. A check that asked for a larger day number would wrongly keep the cache
// here.
TEST_F(GameClientTest, TheLastDayOfTheYearIsStaleOnTheFirstOfTheNext) {
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl(), "2026-12-31T22:00:00");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(running.server().requestsServed(), 1u);
    game.Restart("2027-01-01T08:00:00");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(running.server().requestsServed(), 2u);
}

// The project has no banner, so the server answers with success and bannerUID 0. The fetch then
// creates no picture, yet the answer counts as the day's configuration and is stored with its
// time.
TEST_F(GameClientTest, NoBannerKeepsTheOldPictureButStoresTheAnswer) {
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    GameManagerTool* tool = game.tool();
    EXPECT_NE(tool->ResultString.find("bannerUID : 0\n"), std::string::npos);
    EXPECT_FALSE(tool->Banner) << "bannerUID 0 decodes nothing";
    EXPECT_FALSE(tool->BannerSprite);
    EXPECT_TRUE(game.plain().Has("ConfigTime"));
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(game.plain().GetInt("bannerUID", -1), 0);
    // The same day's restore decodes the empty text all the same: a blank 420 x 97.
    game.Restart("2026-06-10T18:00:00");
    ASSERT_TRUE(game.Settle());
    ASSERT_TRUE(game.tool()->Banner);
    EXPECT_EQ(game.tool()->Banner->width(), 420);
    EXPECT_EQ(game.tool()->Banner->height(), 97);
    // The blank has the same size as a real banner, so this flag is what tells the two apart.
    EXPECT_FALSE(game.tool()->bBannerDecoded);
    ASSERT_TRUE(game.tool()->BannerSprite);
}

// Sends the same refusal to the three kinds of request and checks the trace, the store and the
// popup after each. The start's own exchange is settled first, so the later traces belong to the
// requests made in the loop.
TEST_F(GameClientTest, EveryResultCodeIsTracedWithItsMessageAndStoresNothing) {
    // Declared before the game, so it is destroyed after it and the client never outlives its
    // server.
    FakeServer fake;
    ClientGame game(fake.BaseUrl());
    ASSERT_TRUE(game.Settle());
    // The last two codes, 7 and -1, are in no list of messages and must fall back to the general
    // text.
    const std::pair<int, const char*> codes[] = {
        {401, "잘못된 요청입니다 (Request 객체 생성불가)"},
        {900, "Proc Exception Error"},
        {901, "Proc ExecContext Error"},
        {902, "Proc QueryContext Error"},
        {903, "Database Query Scan Error"},
        {904, "Database Query Error"},
        {999, "Database Connection Error"},
        {1401, "존재하지 않는 프로젝트 입니다"},
        {1402, "이미 존재하는 패키지명 입니다"},
        {1405, "존재하지 않는 배너 입니다"},
        {2401, "[CS] 존재하지 않는 csName 입니다"},
        {2402, "[CS] 지급할 아이템이 없습니다"},
        {2403, "[CS] 존재하지 않는 프로젝트, projectUID 확인이 필요합니다"},
        {7, "empty error message"},
        {-1, "empty error message"},
    };
    for (const auto& [code, message] : codes) {
        SCOPED_TRACE(code);
        // The answer carries a name and a banner number on purpose: with a result other than 0 the
        // client must store neither.
        fake.Set(FakeServer::Mode::Answer,
                 json{{"result", code}, {"csName", "CSX"}, {"bannerUID", 3}}.dump());
        game.tool()->SendRequestConfig();
        ASSERT_TRUE(game.Drain());
        EXPECT_TRUE(game.tool()->ResultString.starts_with(
            "task : Config\nresult : " + std::to_string(code) + "  => " + message + "\n"))
            << game.tool()->ResultString;
        game.tool()->SendRequestCSName();
        ASSERT_TRUE(game.Drain());
        // The time follows the message directly, so the name CSX from the refused answer does not
        // appear in the trace.
        EXPECT_TRUE(game.tool()->ResultString.starts_with(
            "task : CsNameCreate\nresult : " + std::to_string(code) + "  => " + message +
            "\nresponseTime : "))
            << game.tool()->ResultString;
        game.tool()->SendRequestCSReward();
        ASSERT_TRUE(game.Drain());
        EXPECT_TRUE(game.tool()->ResultString.starts_with(
            "task : CsReward\nresult : " + std::to_string(code) + "  => " + message + "\n"))
            << game.tool()->ResultString;
        // Nothing removes entries between rounds, so one wrongly stored answer would fail this
        // round and the later ones too.
        EXPECT_FALSE(game.plain().Has("ConfigTime"));
        EXPECT_FALSE(game.plain().Has("CSName"));
        EXPECT_FALSE(game.tool()->Banner);
        EXPECT_FALSE(game.LoadingOpen());
    }
}

// Follows one name through its life: unknown (2401), known with nothing queued (2402), one reward
// handed out (0), and nothing left (2402).
TEST_F(GameClientTest, ACustomerServiceNameIsStoredAndAskedForRewards) {
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    GameManagerTool* tool = game.tool();
    // No name yet: the reward query sends an empty one, and the server does not know it.
    tool->SendRequestCSReward();
    ASSERT_TRUE(game.Drain());
    EXPECT_TRUE(tool->ResultString.starts_with(
        "task : CsReward\nresult : 2401  => [CS] 존재하지 않는 csName 입니다\n"))
        << tool->ResultString;

    int ran = 0;
    // The action captures ran and game by reference, so both must live until Drain has handled the
    // exchange.
    tool->SendRequestCSName([&] {
        ++ran;
        // The action runs before the waiting popup closes.
        EXPECT_TRUE(game.LoadingOpen());
    });
    // No frame has run since the call, so the popup is opened by the request itself.
    EXPECT_TRUE(game.LoadingOpen());
    ASSERT_TRUE(game.Drain());
    EXPECT_EQ(ran, 1);
    const std::string name = game.plain().GetText("CSName");
    // An ASSERT, since the rest of the test queues and asks with this name.
    ASSERT_EQ(name.size(), 12u);
    EXPECT_NE(tool->ResultString.find("csName : " + name + "\n"), std::string::npos);

    tool->SendRequestCSReward();
    ASSERT_TRUE(game.Drain());
    EXPECT_NE(tool->ResultString.find("result : 2402  =>"), std::string::npos);
    // Queued through the test's own store while the server runs; the server finds it at the next
    // request because both use one database.
    ASSERT_EQ(store_->QueueReward(kGame, name, "Boost_2", 2), server::kSuccess);
    tool->SendRequestCSReward();
    ASSERT_TRUE(game.Drain());
    EXPECT_TRUE(tool->ResultString.starts_with("task : CsReward\nresult : 0  => 성공\n"))
        << tool->ResultString;
    tool->SendRequestCSReward();
    ASSERT_TRUE(game.Drain());
    EXPECT_NE(tool->ResultString.find("result : 2402  =>"), std::string::npos);
}

TEST_F(GameClientTest, TwoGamesAskingForOneRewardAtOnceGetItOnce) {
    testnet::RunningServer running(db());
    std::string name;
    ASSERT_EQ(store_->CreateCsName(kGame, name), server::kSuccess);
    ASSERT_EQ(store_->QueueReward(kGame, name, "gold", 100), server::kSuccess);
    // Two clients of one game in this process: two exchanges in flight together.
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    {
        // The turn is held for this one write and ends with the block, before the requests are
        // made.
        engine::StoreTurn turn;
        game.plain().SetText("CSName", name);
    }
    std::vector<std::string> traces;
    game.tool()->SendRequestCSReward();
    game.tool()->SendRequestCSReward();
    // No frame lies between the two calls, so neither exchange can have been handled yet.
    EXPECT_EQ(game.tool()->pendingExchanges(), 2);
    // Each exchange rewrites the trace; read it after each one ends.
    for (int i = 0; i < 2000 && game.tool()->pendingExchanges() > 0; ++i) {
        // Drain would leave just the last trace to look at. Comparing the count before and after
        // each frame catches the trace right after an exchange has ended.
        const int before = game.tool()->pendingExchanges();
        game.session().Frames(1);
        if (game.tool()->pendingExchanges() < before) traces.push_back(game.tool()->ResultString);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Both ended; when they end in one frame only the later trace is seen.
    ASSERT_EQ(game.tool()->pendingExchanges(), 0);
    ASSERT_GE(traces.size(), 1u);
    const auto success = [](const std::string& t) {
        return t.find("result : 0  =>") != std::string::npos;
    };
    const auto none = [](const std::string& t) {
        return t.find("result : 2402  =>") != std::string::npos;
    };
    // At most one, not exactly one: if both exchanges end in the same frame, the trace of the
    // refused one may have replaced that of the successful one. The database check below settles
    // the exact count.
    EXPECT_LE(std::count_if(traces.begin(), traces.end(), success), 1);
    for (const std::string& trace : traces) EXPECT_TRUE(success(trace) || none(trace)) << trace;
    // The server handed the reward out exactly once.
    const auto claimed =
        store_->db().Exec("SELECT claimed FROM rewards WHERE cs_name = $1", {name});
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0][0], "1");
    std::vector<server::Reward> left;
    // Asks the store directly as well, so a reward still open behind the claimed row would be
    // noticed.
    EXPECT_EQ(store_->ClaimRewards(kGame, name, left), server::kNoReward);
    EXPECT_FALSE(game.LoadingOpen());
}

// Puts the client through a start and a name request against each kind of failure. In every case
// the trace must name the reason, nothing may be stored, and the popup must close.
TEST_F(GameClientTest, BadServersAreTracedAndHarmless) {
    FakeServer fake;
    struct Case {
        const char* what;
        FakeServer::Mode mode;
        std::string body;
        std::string trace;  // a part of the trace
    };
    const Case cases[] = {
        {"closes the connection", FakeServer::Mode::Close, "",
         "www error : Server returned nothing"},
        {"answers 500", FakeServer::Mode::Status500, "", "www error : HTTP 500\n"},
        {"answers no JSON", FakeServer::Mode::Answer, "<html>hello</html>",
         "www error : the answer is not a JSON record\n"},
        {"answers a JSON list", FakeServer::Mode::Answer, "[0]",
         "www error : the answer is not a JSON record\n"},
        {"answers 50 MB", FakeServer::Mode::HugeNoLength, "", "www error : answer longer than"},
        {"never answers", FakeServer::Mode::Silent, "", "www error : Timeout was reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Set(c.mode, c.body);
        // Only the silent server should meet the time-out; the others get time to spare on a
        // loaded machine.
        const int timeoutMs = c.mode == FakeServer::Mode::Silent ? 1000 : 5000;
        // A new game for each case has its own data folder, so an entry found below can't come
        // from an earlier case.
        ClientGame game(fake.BaseUrl(), "2026-06-10T09:00:00", timeoutMs);
        ASSERT_TRUE(game.Settle());
        GameManagerTool* tool = game.tool();
        EXPECT_TRUE(tool->ResultString.starts_with("task : Config\n")) << tool->ResultString;
        EXPECT_NE(tool->ResultString.find(c.trace), std::string::npos) << tool->ResultString;
        // BaseUrl ends with a slash, so the command's name is simply appended to it.
        EXPECT_NE(tool->ResultString.find("www url : " + fake.BaseUrl() + "config\n"),
                  std::string::npos);
        EXPECT_FALSE(game.LoadingOpen());
        EXPECT_FALSE(game.plain().Has("ConfigTime"));
        // The action of a failed name request still runs.
        int ran = 0;
        // The server is still in the same bad mode, so this request fails too. A caller that waits
        // for its action must not be left hanging.
        tool->SendRequestCSName([&] { ++ran; });
        ASSERT_TRUE(game.Drain());
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(game.plain().Has("CSName"));
        EXPECT_FALSE(game.LoadingOpen());
    }
    // A slow but steady answer is read whole.
    fake.Set(FakeServer::Mode::Drip, R"({"result":1401})");
    // The last game of the loop is gone by now. That matters because its destructor clears the
    // transport, which would otherwise cut off this one.
    ClientGame slow(fake.BaseUrl(), "2026-06-10T09:00:00", 3000);
    ASSERT_TRUE(slow.Settle());
    EXPECT_NE(slow.tool()->ResultString.find("result : 1401  =>"), std::string::npos)
        << slow.tool()->ResultString;
}

// The four texts fail at different stages: as Base64, as an image format, by their claimed size,
// and by missing data. Each time the client must fall back to the blank 420 x 97 picture with a
// usable sprite.
TEST_F(GameClientTest, BannerTextsThatAreNoPictureLeaveABlankBanner) {
    FakeServer fake;
    // The size differs from 420 x 97, so a picture that was decoded after all can't pass for the
    // blank one.
    const std::string tiny = Png(8, 4);
    const std::pair<const char*, std::string> banners[] = {
        {"not Base64", "@@not*base64@@"},
        {"not an image", Base64("GIF89a but not really a picture at all")},
        {"20000 x 20000 pixels", Base64(ClaimedSize(tiny, 20000, 20000))},
        {"cut short", Base64(tiny.substr(0, tiny.size() / 2))},
    };
    for (const auto& [what, text] : banners) {
        SCOPED_TRACE(what);
        // With result 0 and a bannerUID other than 0 the client goes on to decode the image; a
        // refusal would stop before it.
        fake.Set(FakeServer::Mode::Answer, json{{"result", 0},
                                                {"bannerUID", 5},
                                                {"bannerImage", text},
                                                {"androidUrl", "https://promo.example/"}}
                                               .dump());
        ClientGame game(fake.BaseUrl());
        ASSERT_TRUE(game.Settle());
        GameManagerTool* tool = game.tool();
        ASSERT_TRUE(tool->Banner);
        EXPECT_EQ(tool->Banner->width(), 420);
        EXPECT_EQ(tool->Banner->height(), 97);
        EXPECT_FALSE(tool->bBannerDecoded);
        ASSERT_TRUE(tool->BannerSprite);
        EXPECT_EQ(tool->BannerSprite->pivot(), (engine::Vector2{0, 0}));
        // Stored as it came: the next start restores the same blank banner.
        EXPECT_EQ(game.plain().GetText("bannerImage"), text);
    }
}

TEST_F(GameClientTest, TheLobbyShowsTheBannerAndATapOpensItsLink) {
    SetBanner(Png(420, 97), "https://promo.example/spring");
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    ASSERT_TRUE(flow::EnterLobby(game.session()));
    const GameSession::FindResult banner =
        game.session().Find("Canvas/SafeArea/Bottom/promoBanner");
    ASSERT_TRUE(banner.exists);
    EXPECT_TRUE(banner.active);
    game.session().Tap("Canvas/SafeArea/Bottom/promoBanner");
    // Calling back() on an empty list is undefined, so the test must stop here if the tap opened
    // nothing.
    ASSERT_FALSE(engine::Device::OpenedUrls().empty());
    EXPECT_EQ(engine::Device::OpenedUrls().back(), "https://promo.example/spring");
}

// The picture is a good one of the usual size, so the link alone keeps the banner hidden.
TEST_F(GameClientTest, ABannerWithALinkThatIsNoWebAddressStaysHidden) {
    SetBanner(Png(420, 97), "intent://open --evil");
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    ASSERT_TRUE(flow::EnterLobby(game.session()));
    EXPECT_FALSE(game.session().Find("Canvas/SafeArea/Bottom/promoBanner").active);
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
}

TEST_F(GameClientTest, OfflineTheClientNeitherFetchesNorRestores) {
    testnet::RunningServer running(db());
    ClientGame game(running.BaseUrl());
    ASSERT_TRUE(game.Settle());
    // The session is restarted directly because ClientGame::Restart would make the network
    // reachable again. The new date is two days on, so the cache is stale and an online client
    // would fetch.
    game.session().Restart();
    game.session().Clock("2026-06-12T09:00:00");
    engine::Device::SetInternetReachable(false);
    // Being offline must not keep the client from starting: Settle succeeds just when it has
    // started.
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(running.server().requestsServed(), 1u);
    EXPECT_FALSE(game.tool()->Banner);
    EXPECT_TRUE(game.tool()->IngameBannerURL.empty());
}

}  // namespace
