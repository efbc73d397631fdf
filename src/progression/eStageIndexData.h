// One level of one stage: an entry of the list of levels that a clear opened and the lobby
// has yet to announce.
#pragma once

struct eStageIndexData {
    int _stageIdx = 0;
    int _levelIdx = 0;

    eStageIndexData() = default;
    eStageIndexData(int stage, int level) : _stageIdx(stage), _levelIdx(level) {}

    bool operator==(const eStageIndexData&) const = default;
};
