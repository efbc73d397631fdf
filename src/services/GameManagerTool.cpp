/*
 * Talks to the game server in JSON over HTTP POST and keeps the results for the rest of the game.
 * A Send method serialises its request, raises the waiting popup and starts a coroutine; that
 * coroutine awaits Exchange, has ReadRecord parse the body, acts on the record and finally runs a
 * callback that ends the wait. A null exchange pointer stands for failure all along this path.
 * Init has to come before a request because it sets the timeout, and Start because it sets the
 * server address. The exchanges share one trace string and one start time.
 */
#include "services/GameManagerTool.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/GameBoot.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Texture.h"
#include "engine/net/Base64.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/BannerPicture.h"
#include "engine/ui/Sprite.h"
#include "progression/TimeTools.h"

TILERISE_COMPONENT(GameManagerTool);

namespace {

using Json = nlohmann::ordered_json;

// The steady clock has an arbitrary zero, so only the difference of two readings means anything;
// changing the device's time does not disturb it.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Yields 0 for a missing member, for text such as "12" and for a fraction such as 12.5, which
// passes the number test but falls through to the last return. 3000000000 does not fit an int and
// also gives 0.
int IntMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number()) return 0;
    if (found->is_number_integer()) {
        const int64_t value = found->get<int64_t>();
        // Out-of-range numbers read as 0, like any other member the record cannot hold.
        return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
    }
    if (found->is_number_unsigned()) {
        const uint64_t value = found->get<uint64_t>();
        return value > INT32_MAX ? 0 : static_cast<int>(value);
    }
    return 0;
}

std::string TextMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The object in text, or a discarded value.
nlohmann::json ParseObject(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back discarded. An array or
    // a bare number parses but is no object, and the next line turns it into the same discarded
    // value.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed;
}

// Writes compact JSON on one line. The replace handler substitutes invalid UTF-8 where the default
// would throw, which matters for text read back from the store, such as csName.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ToJson(const RequestConfig& request) {
    return Dump(Json{{"packageName", request.packageName}});
}
std::string ToJson(const RequestCsNameCreate& request) {
    return Dump(Json{{"packageName", request.packageName}});
}
std::string ToJson(const RequestCsReward& request) {
    return Dump(Json{{"packageName", request.packageName}, {"csName", request.csName}});
}

// When this returns false, out has not been touched. Otherwise each member read here is
// overwritten, so nothing from an earlier answer stays behind in them.
bool FromJson(std::string_view text, ResponseConfig& out) {
    const nlohmann::json json = ParseObject(text);
    if (json.is_discarded()) return false;
    out.result = IntMember(json, "result");
    out.percent = IntMember(json, "percent");
    out.bannerUID = IntMember(json, "bannerUID");
    out.bannerName = TextMember(json, "bannerName");
    out.androidUrl = TextMember(json, "androidUrl");
    out.iosUrl = TextMember(json, "iosUrl");
    out.bannerImage = TextMember(json, "bannerImage");
    return true;
}

bool FromJson(std::string_view text, ResponseCsNameCreate& out) {
    const nlohmann::json json = ParseObject(text);
    if (json.is_discarded()) return false;
    out.result = IntMember(json, "result");
    out.csName = TextMember(json, "csName");
    return true;
}

bool FromJson(std::string_view text, ResponseCsReward& out) {
    const nlohmann::json json = ParseObject(text);
    if (json.is_discarded()) return false;
    out.result = IntMember(json, "result");
    // Emptied first, so a record used twice does not collect the rewards of both answers; a
    // missing list leaves it empty.
    out.rewards.clear();
    const auto list = json.find("rewards");
    if (list != json.end() && list->is_array()) {
        for (const auto& item : *list) {
            // Entries that are not objects are skipped, while an object lacking a member is still
            // added, with empty text or 0 in its place.
            if (!item.is_object()) continue;
            out.rewards.push_back({TextMember(item, "type"), IntMember(item, "value")});
        }
    }
    return true;
}

void GameManagerTool::Init() {
    if (bInit) return;
    // Texts for the trace only, looked up by setResultMessage, which has a fallback for codes not
    // listed here.
    ErrorDic = {
        {0, "성공"},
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
    };
    const engine::Settings& settings = GameSettings();
    const int64_t timeoutMs = settings.GetInt("serverTimeoutMs", 10000);
    // Milliseconds to seconds: 2500 gives 2.5. Zero or a negative setting falls back to 10
    // seconds, so the request never carries a timeout of zero or less.
    exchangeTimeoutSeconds = timeoutMs > 0 ? static_cast<double>(timeoutMs) / 1000.0 : 10.0;
    ManagerBase::Init();
}

void GameManagerTool::Start() {
    // settingData appends the command with no separator, so the configured address has to end in a
    // slash.
    defaulturl = GameSettings().GetString("serverUrl", "http://127.0.0.1:3000/request/");
    bStarted = true;
    if (engine::Device::internetReachable()) SendRequestConfig();
}

void GameManagerTool::SendRequestConfig() {
    engine::PlainStore& store = engine::PlayerPrefs::Plain();
    if (store.Has("ConfigTime")) {
        // A damaged time is no cache: the configuration is fetched again.
        if (const std::optional<int64_t> stored =
                TimeTools::ParseTicks(store.GetText("ConfigTime"))) {
            const engine::CivilTime then = engine::DeviceClock::ToCivil(*stored);
            const engine::CivilTime now = engine::DeviceClock::ToCivil(TimeTools::Now());
            // Zero-based day of the year, as a difference of whole day numbers: 1 January gives 0
            // and 1 February gives 31.
            const auto dayOfYear = [](const engine::CivilTime& t) {
                return engine::DeviceClock::ToSeconds({t.year, t.month, t.day, 0, 0, 0}) / 86400 -
                       engine::DeviceClock::ToSeconds({t.year, 1, 1, 0, 0, 0}) / 86400;
            };
            // The cache holds while the stored day is not before today. Stored on day 40 and read
            // on day 41 of the same year, it is fetched again; stored on day 300 of last year and
            // read on day 5, the day test passes but the year test fails, so it is fetched too. A
            // clock set back within the year keeps the cache.
            if (dayOfYear(then) >= dayOfYear(now) && then.year >= now.year) {
                RestoreFromCache();
                return;
            }
        }
    }
    const std::string json = ToJson(RequestConfig{kPackageName});
    startLoading();
    StartCoroutine(Config(json, [this] { endLoading(); }));
}

void GameManagerTool::SendRequestCSName(std::function<void()> action_) {
    const std::string json = ToJson(RequestCsNameCreate{kPackageName});
    startLoading();
    // The action runs after a failed exchange as well as a successful one, and before endLoading,
    // while this exchange still counts as pending.
    StartCoroutine(CsNameCreate(json, [this, action = std::move(action_)] {
        if (action) action();
        endLoading();
    }));
}

void GameManagerTool::SendRequestCSReward() {
    // The name is the one a successful CsNameCreate stored, so that request has to come first.
    const std::string json =
        ToJson(RequestCsReward{kPackageName, engine::PlayerPrefs::Plain().GetText("CSName")});
    startLoading();
    StartCoroutine(CsReward(json, [this] { endLoading(); }));
}

void GameManagerTool::CloseLoadingCircle() {
    UIManager* ui = UIManager::Instance();
    // Closing acts on the popup in front, so the focus is checked first; otherwise a different
    // popup could be closed in place of the waiting one.
    if (ui->CheckCurrentPopUpFocus(UIManager::Loading)) ui->ClosePopupUI();
}

// Brings back the link and the picture only. percent is not among the stored entries and keeps its
// current value.
void GameManagerTool::RestoreFromCache() {
    engine::PlainStore& store = engine::PlayerPrefs::Plain();
    IngameBannerURL = store.GetText("androidUrl");
    DecodeBanner(store.GetText("bannerImage"));
}

// Text that is too long, is not Base64 or does not decode to a picture ends in the same blank
// banner. Banner and BannerSprite are therefore set after every call, and bBannerDecoded tells a
// real picture from the blank one.
void GameManagerTool::DecodeBanner(const std::string& base64) {
    std::shared_ptr<engine::Texture> picture;
    // A Base64 text longer than the answer cap cannot have come from a server.
    if (base64.size() <= kMaxAnswerBytes) {
        if (std::optional<std::string> bytes = engine::Base64Decode(base64))
            picture = engine::DecodeOutsidePicture(*bytes, "Banner", kMaxBannerSide);
    }
    bBannerDecoded = picture != nullptr;
    if (!picture) {
        picture = std::make_shared<engine::Texture>("Banner", kBannerWidth, kBannerHeight);
        picture->MarkDirty();
    }
    Banner = picture;
    // The sprite spans the whole texture, so its size follows the decoded picture and not the
    // blank banner's 420 by 97.
    BannerSprite =
        std::make_shared<engine::Sprite>("Banner", Banner,
                                         engine::Rect{0, 0, static_cast<float>(Banner->width()),
                                                      static_cast<float>(Banner->height())},
                                         engine::SpriteBorder{}, engine::Vector2{0, 0});
}

engine::HttpRequest GameManagerTool::settingData(const std::string& command,
                                                 const std::string& jsonData) {
    engine::HttpRequest request;
    request.url = DefaultURL() + command;
    request.body = jsonData;
    request.headers = {{"Content-Type", "text/json"},
                       {"Content-Length", std::to_string(jsonData.size())}};
    request.timeoutSeconds = exchangeTimeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    return request;
}

// Each call needs exactly one endLoading, or pending_ never returns to 0. The coroutines see to
// that by running their callback on failure too. startedAt_ is a single field, so elapsed time
// counts from the latest start.
void GameManagerTool::startLoading() {
    responseTime = TimeTools::Now();
    startedAt_ = SteadySeconds();
    ++pending_;
    UIManager::Instance()->OpenPopup(UIManager::Loading, true);
}

void GameManagerTool::endLoading() {
    --pending_;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", SteadySeconds() - startedAt_);
    ResultString += "responseTime : " + std::string(seconds);
    CloseLoadingCircle();
}

void GameManagerTool::setMethodName(const std::string& type) {
    // Assigns where the other trace steps append: this starts a new trace and drops the previous
    // one, so it has to come before any other line of the same exchange.
    ResultString = "task : " + type + EndLine;
}

// An unlisted code is still traced: 500 gives "result : 500  => empty error message".
void GameManagerTool::setResultMessage(int key) {
    const auto found = ErrorDic.find(key);
    ResultString += "result : " + std::to_string(key) + "  => " +
                    (found != ErrorDic.end() ? found->second : "empty error message") + EndLine;
}

// The result comes back through out: the finished exchange, or null if it failed. out is a
// reference written after suspension, so the awaiting coroutine must keep the pointer alive in its
// own frame.
engine::Coroutine GameManagerTool::Exchange(const char* name, const char* command,
                                            std::string jsonData,
                                            std::shared_ptr<engine::HttpExchange>& out) {
    std::shared_ptr<engine::HttpExchange> exchange =
        engine::Http::Post(settingData(command, jsonData));
    while (!exchange->isDone()) co_await engine::NextFrame{};
    setMethodName(name);
    if (exchange->failed()) {
        ResultString += "www error : " + exchange->error() + EndLine;
        ResultString += "www url : " + exchange->url() + EndLine;
        out = nullptr;
    } else {
        out = exchange;
    }
}

void GameManagerTool::ReadRecord(std::shared_ptr<engine::HttpExchange>& answer,
                                 const std::function<bool(std::string_view)>& parse) {
    // A failed exchange passes straight through, already traced by Exchange. Callers therefore
    // need to test only one pointer afterwards, whether the transfer or the parsing failed.
    if (!answer || parse(answer->text())) return;
    // Not a record at all: as far as the game is concerned the exchange failed.
    ResultString += "www error : the answer is not a JSON record" + EndLine;
    ResultString += "www url : " + answer->url() + EndLine;
    answer = nullptr;
}

// jsonData is taken by value because the coroutine can outlive the Send method whose local string
// it came from.
engine::Coroutine GameManagerTool::Config(std::string jsonData, std::function<void()> callback) {
    std::shared_ptr<engine::HttpExchange> answer;
    co_await Exchange("Config", "config", std::move(jsonData), answer);
    ResponseConfig response;
    ReadRecord(answer, [&](std::string_view text) { return FromJson(text, response); });
    if (answer) {
        setResultMessage(response.result);
        if (response.result == Success) {
            {
                // The inner braces end the store turn as soon as the entries are written, before
                // the trace and the picture decoding.
                engine::StoreTurn turn;
                // ConfigTime is written together with the data it dates, and only on success.
                // After a failure the old time stays, so a later call on a new day asks the server
                // again.
                const std::vector<engine::StoreEntry> entries = {
                    {"bannerUID", engine::StoredValue::Int(response.bannerUID)},
                    {"bannerName", engine::StoredValue::Text(response.bannerName)},
                    {"bannerImage", engine::StoredValue::Text(response.bannerImage)},
                    {"ConfigTime",
                     engine::StoredValue::Text(TimeTools::TickText(TimeTools::Now()))},
                    {"androidUrl", engine::StoredValue::Text(response.androidUrl)},
                };
                engine::PlayerPrefs::Plain().Write(entries);
            }
            percent = response.percent;
            ResultString += "percent : " + std::to_string(response.percent) + EndLine;
            ResultString += "bannerUID : " + std::to_string(response.bannerUID) + EndLine;
            ResultString += "bannerName : " + response.bannerName + EndLine;
            ResultString += "androidUrl : " + response.androidUrl + EndLine;
            IngameBannerURL = response.androidUrl;
            ResultString += "iosUrl : " + response.iosUrl + EndLine;
            ResultString +=
                "bannerImage Length : " + std::to_string(response.bannerImage.size()) + EndLine;
            // A bannerUID of 0 leaves the current Banner as it is, although the link above has
            // already been replaced.
            if (response.bannerUID != 0) DecodeBanner(response.bannerImage);
        }
    }
    // Outside the checks on purpose: every outcome has to reach it, since it takes the waiting
    // popup down.
    if (callback) callback();
}

engine::Coroutine GameManagerTool::CsNameCreate(std::string jsonData,
                                                std::function<void()> callback) {
    std::shared_ptr<engine::HttpExchange> answer;
    co_await Exchange("CsNameCreate", "csNameCreate", std::move(jsonData), answer);
    ResponseCsNameCreate response;
    ReadRecord(answer, [&](std::string_view text) { return FromJson(text, response); });
    if (answer) {
        setResultMessage(response.result);
        // A refused request leaves the previously stored name in place.
        if (response.result == Success) {
            ResultString += "csName : " + response.csName + EndLine;
            engine::StoreTurn turn;
            engine::PlayerPrefs::Plain().SetText("CSName", response.csName);
        }
    }
    if (callback) callback();
}

engine::Coroutine GameManagerTool::CsReward(std::string jsonData, std::function<void()> callback) {
    std::shared_ptr<engine::HttpExchange> answer;
    co_await Exchange("CsReward", "csReward", std::move(jsonData), answer);
    ResponseCsReward response;
    ReadRecord(answer, [&](std::string_view text) { return FromJson(text, response); });
    // The rewards are read and left for a customer-service screen to grant.
    if (answer) setResultMessage(response.result);
    // Runs with or without an answer, as in the other two exchanges, so the wait ends either way.
    if (callback) callback();
}
