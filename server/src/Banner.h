// Checking and encoding a banner picture for the game.
#pragma once

#include <string>

namespace server {

// The game shows PNG banners up to this size; larger ones it refuses to decode.
constexpr int kMaxBannerSide = 2048;
constexpr size_t kMaxBannerBytes = 2 * 1024 * 1024;

// Empty when bytes are a PNG file the game will show, otherwise why not.
std::string CheckBannerPng(const std::string& bytes);
std::string Base64Encode(const std::string& bytes);

}  // namespace server
