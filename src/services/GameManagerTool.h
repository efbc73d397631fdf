// The client of the game server: the daily configuration with its promotional banner, and
// the customer-service name and reward query.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Coroutine.h"
#include "engine/net/Http.h"

namespace engine {
class Texture;
class Sprite;
}  // namespace engine

// Request and response records, read and written as JSON by member name.
struct RequestConfig {
    std::string packageName;
};
struct RequestCsNameCreate {
    std::string packageName;
};
struct RequestCsReward {
    std::string packageName;
    std::string csName;
};
struct ResponseObject {
    int result = 0;
};
struct ResponseConfig : ResponseObject {
    int percent = 0;
    int bannerUID = 0;
    std::string bannerName, androidUrl, iosUrl, bannerImage;
};
struct ResponseCsNameCreate : ResponseObject {
    std::string csName;
};
struct TypeValueObj {
    std::string type;
    int value = 0;
};
struct ResponseCsReward : ResponseObject {
    std::vector<TypeValueObj> rewards;
};

// Serialised request records: exactly their members, in order.
std::string ToJson(const RequestConfig& request);
std::string ToJson(const RequestCsNameCreate& request);
std::string ToJson(const RequestCsReward& request);
// Answers read leniently: unknown members are ignored, a missing or mistyped member reads
// as 0 or empty text. False only when the text is not a JSON object at all.
bool FromJson(std::string_view text, ResponseConfig& out);
bool FromJson(std::string_view text, ResponseCsNameCreate& out);
bool FromJson(std::string_view text, ResponseCsReward& out);

// Runs by itself at start-up (the title scene asks for it): once a day it fetches the
// configuration and keeps it in the plain store, otherwise it restores it from there. Every
// exchange shows the waiting popup until it is handled and leaves a plain-text trace in
// ResultString; nothing of it reaches the player. Every exchange ends after
// exchangeTimeoutSeconds (a setting) at the latest, so a silent server cannot keep the
// waiting popup up.
class GameManagerTool : public ManagerTemplate<GameManagerTool> {
public:
    static constexpr const char* kPackageName = "com.quillbarn.tilerise";
    static constexpr int kBannerWidth = 420;
    static constexpr int kBannerHeight = 97;
    // The largest banner picture decoded, a side, and the largest answer read.
    static constexpr int kMaxBannerSide = 2048;
    static constexpr size_t kMaxAnswerBytes = size_t{8} << 20;

    std::string defaulturl;
    const std::string EndLine = "\n";
    const int Success = 0;
    // The device clock's local seconds when the current request started, and the steady
    // time beside it for the elapsed seconds of the trace.
    int64_t responseTime = 0;
    std::shared_ptr<engine::Texture> Banner;
    std::shared_ptr<engine::Sprite> BannerSprite;
    // Banner holds a picture that decoded (not the blank stand-in).
    bool bBannerDecoded = false;
    std::string IngameBannerURL;
    std::string ResultString;
    std::map<int, std::string> ErrorDic;
    // The configuration's percent value of the last successful answer of this run.
    int percent = 0;
    double exchangeTimeoutSeconds = 10;
    // Start-up has run (whether or not it sent anything).
    bool bStarted = false;

    const std::string& DefaultURL() const { return defaulturl; }

    void Init() override;
    void Start() override;

    void SendRequestConfig();
    void SendRequestCSName(std::function<void()> action_ = nullptr);
    void SendRequestCSReward();
    void CloseLoadingCircle();

    // Exchanges started and not yet handled.
    int pendingExchanges() const { return pending_; }

private:
    engine::HttpRequest settingData(const std::string& command, const std::string& jsonData);
    void startLoading();
    void endLoading();
    void setMethodName(const std::string& type);
    void setResultMessage(int key);
    // Base64 picture text into Banner and BannerSprite; a blank banner when it is not one.
    void DecodeBanner(const std::string& base64);
    void RestoreFromCache();

    engine::Coroutine Config(std::string jsonData, std::function<void()> callback);
    engine::Coroutine CsNameCreate(std::string jsonData, std::function<void()> callback);
    engine::Coroutine CsReward(std::string jsonData, std::function<void()> callback);
    // Sends, waits frame by frame and starts the trace; true when an answer came.
    engine::Coroutine Exchange(const char* name, const char* command, std::string jsonData,
                               std::shared_ptr<engine::HttpExchange>& out);

    // Reads the answer's body with parse; an answer that is no record is traced as a
    // failed exchange and dropped.
    void ReadRecord(std::shared_ptr<engine::HttpExchange>& answer,
                    const std::function<bool(std::string_view)>& parse);

    double startedAt_ = 0;
    int pending_ = 0;
};
