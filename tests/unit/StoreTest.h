// A fresh engine and an empty memory store for every case: what the game's managers need to
// come up and keep their stored state without touching a disk.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

namespace enginetest {

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::PlayerPrefs::OpenMemory("t");
    }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
    }
};

}  // namespace enginetest
