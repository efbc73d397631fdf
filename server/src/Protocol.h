// The game's three commands: a JSON request record in, a JSON response record out.
#pragma once

#include <string>
#include <string_view>

#include "GameStore.h"

namespace server {

struct Answer {
    int httpStatus = 200;
    std::string body;  // always a JSON object with at least "result"
};

// Limits on what a request record may carry.
constexpr size_t kMaxNameLength = 256;

// True for "config", "csNameCreate" and "csReward".
bool IsCommand(std::string_view command);
// Answers one command. A body that is not the command's request record gets result 401; a
// failing database its code (999, 903, 904); anything unexpected 900. Never throws.
Answer HandleCommand(std::string_view command, std::string_view body, GameStore& store);
// The record sent with an HTTP error (unknown command, body too large, wrong method).
std::string ErrorRecord(int result, std::string_view message);

}  // namespace server
