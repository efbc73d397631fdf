/*
 * Gathers sprites, lays them out in rows on one texture of fixed width and saves the picture with
 * its description. Add() only queues; Pack() chooses the places and copies the pixels, and Write()
 * saves what Pack() left behind, so they have to run in that order. Entries and placements share
 * their indices, which keeps the written list in the order of adding although packing goes by
 * height.
 */
#include "AtlasBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

namespace artgen {

void AtlasBuilder::Add(std::string name, Image image, std::array<int, 4> border) {
    entries_.push_back({std::move(name), std::move(image), border});
}

bool AtlasBuilder::Pack() {
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps sprites of equal height in the order they were added, so the same input
    // gives the same atlas.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].image.height() > entries_[b].image.height();
    });
    placed_.assign(entries_.size(), {});
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i : order) {
        const Entry& e = entries_[i];
        const int w = e.image.width(), h = e.image.height();
        if (w + 2 * kGap > width_) {
            std::fprintf(stderr, "artgen: sprite %s (%d px) is wider than its atlas\n",
                         e.name.c_str(), w);
            return false;
        }
        // Neighbours stand 2 * kGap apart, each owning half. On a width of 64, sprites 28 wide go
        // to x = 2 and x = 34, as 34 + 28 + 2 just fits; a third starts a new shelf.
        if (x + w + kGap > width_) {
            x = kGap;
            y += shelf + 2 * kGap;
            shelf = 0;
        }
        placed_[i] = {e.name, x, y, w, h, e.border};
        x += w + 2 * kGap;
        shelf = std::max(shelf, h);
    }
    // Rounds the height up to a multiple of 4: 34 becomes 36.
    const int height = (y + shelf + kGap + 3) / 4 * 4;
    texture_ = Image(width_, height);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Image& img = entries_[i].image;
        const Placed& p = placed_[i];
        for (int sy = -kGap; sy < p.height + kGap; ++sy)
            for (int sx = -kGap; sx < p.width + kGap; ++sx)
                texture_.at(p.x + sx, p.y + sy) =
                    img.at(std::clamp(sx, 0, p.width - 1), std::clamp(sy, 0, p.height - 1));
    }
    return true;
}

bool AtlasBuilder::Write(const std::string& folder, const std::string& stem) const {
    nlohmann::json sprites = nlohmann::json::array();
    for (const Placed& p : placed_)
        sprites.push_back({{"name", p.name},
                           {"rect", {p.x, p.y, p.width, p.height}},
                           {"border", {p.border[0], p.border[1], p.border[2], p.border[3]}},
                           {"pivot", {0.5, 0.5}}});
    const nlohmann::json doc = {{"texture", stem + ".png"}, {"sprites", sprites}};
    // Taking the error code keeps this call from throwing. A folder that could not be made shows
    // up as a failed save below.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!texture_.SavePng(folder + "/" + stem + ".png")) return false;
    std::ofstream out(folder + "/" + stem + ".json");
    out << doc.dump(1) << "\n";
    // A file that did not open also leaves the stream failed, so this check covers that too.
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s/%s.json\n", folder.c_str(), stem.c_str());
        return false;
    }
    return true;
}

}  // namespace artgen
