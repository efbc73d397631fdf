// The frame the real program shows now, compared with a committed reference: it writes the
// frame into a scratch folder, ends, and the picture is judged as every image test judges.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../scenario/harness/HeadlessProcess.h"
#include "ImageCheck.h"

namespace imagetest {

inline ::testing::AssertionResult FrameMatchesReference(HeadlessProcess& game,
                                                        const std::filesystem::path& dir,
                                                        const std::string& name) {
    const std::string file = (dir / "frame.png").string();
    if (game.AskJson("shot " + file).contains("error"))
        return ::testing::AssertionFailure() << "no frame written: " << game.Log();
    if (const int status = game.Finish(); status != 0)
        return ::testing::AssertionFailure()
               << "the program ended with " << status << ": " << game.Log();
    Picture picture;
    if (!Load(file, picture)) return ::testing::AssertionFailure() << "unreadable " << file;
    return MatchesReference(picture, name);
}

}  // namespace imagetest
