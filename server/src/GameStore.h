// What the game server keeps: games by package identifier, their banners, customer-service
// names and the rewards queued for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Database.h"

namespace server {

// The result codes the game knows.
enum Result : int {
    kSuccess = 0,
    kBadRequest = 401,
    kProcException = 900,
    kProcExecContext = 901,
    kProcQueryContext = 902,
    kQueryScan = 903,
    kQuery = 904,
    kConnection = 999,
    kNoProject = 1401,
    kProjectExists = 1402,
    kNoBanner = 1405,
    kNoCsName = 2401,
    kNoReward = 2402,
    kCsNoProject = 2403,
};

struct Config {
    int64_t percent = 0;
    int64_t bannerUID = 0;  // 0: the game has no banner now
    std::string bannerName, androidUrl, iosUrl;
    std::string bannerImage;  // Base64 of the picture file
};

struct Reward {
    std::string type;
    int64_t value = 0;
};

struct BannerInput {
    std::string name, androidUrl, iosUrl;
    std::string imageBase64;
};

// Every call is one statement or one transaction, so several server processes may share
// one PostgreSQL database. DatabaseError leaves these calls for the caller to report.
class GameStore {
public:
    explicit GameStore(std::unique_ptr<Database> db);

    // Creates the tables when they are missing.
    void CreateSchema();

    Result GetConfig(std::string_view package, Config& out);
    Result CreateCsName(std::string_view package, std::string& name);
    // Hands out every reward waiting for the name, each exactly once however many requests
    // ask at the same time.
    Result ClaimRewards(std::string_view package, std::string_view csName,
                        std::vector<Reward>& out);

    // The operator's side (tilerise-admin).
    Result AddProject(std::string_view package);
    // Makes a new banner the game's current one; uid receives its identifier.
    Result SetBanner(std::string_view package, const BannerInput& banner, int64_t& uid);
    Result ClearBanner(std::string_view package);
    Result SetPercent(std::string_view package, int64_t percent);
    Result QueueReward(std::string_view package, std::string_view csName, std::string_view type,
                       int64_t value);

    Database& db() { return *db_; }

private:
    // The project's uid, or 0.
    int64_t ProjectUid(std::string_view package);
    // The uid, as a statement parameter, of the project the customer-service name belongs
    // to: kCsNoProject for an unknown game, kNoCsName for a name it never handed out.
    Result CsNameProject(std::string_view package, std::string_view csName, std::string& uid);

    std::unique_ptr<Database> db_;
};

}  // namespace server
