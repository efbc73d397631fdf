// The board's rules on their own: one column sliding and merging, the four directions, what
// a move reports and in which order, the end test, new tiles and the undo history.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StoreTest.h"
#include "board/BoardRules.h"
#include "board/UndoStack.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

using namespace BoardRules;

namespace {

// A grid written as it is seen: rows[y][x].
Grid FromRows(const std::array<std::array<int, 4>, 4>& rows) {
    // The indices swap here: a grid is stored column first, so g[0] is the leftmost column from
    // top to bottom. Tests that set state.grid[0] directly write a column, not a row.
    Grid g{};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) g[x][y] = rows[y][x];
    return g;
}

// Prints the rows as they are seen, undoing the column-first storage, so a failure message can be
// compared with the boards written in the tests.
std::string Show(const Grid& g) {
    std::string out;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) out += std::to_string(g[x][y]) + (x < 3 ? " " : "");
        out += "\n";
    }
    return out;
}

// Writes every report as one line, so a test compares the whole sequence at once.
class RecordingListener : public MoveListener {
public:
    // Keeps a reference, so the state has to outlive the listener.
    explicit RecordingListener(BoardState& s) : state(s) {}

    BoardState& state;
    std::vector<std::string> log;
    // Like the news ticker: a new highest building becomes the value to beat.
    bool raiseHighest = false;

    void OnMissionCheck(int v) override { log.push_back("MissionCheck " + std::to_string(v)); }
    void OnUnlockMissionCheck(int v) override {
        log.push_back("UnlockMissionCheck " + std::to_string(v));
    }
    void OnReportRanking(int score) override {
        log.push_back("ReportRanking " + std::to_string(score));
    }
    void OnScore(int score) override { log.push_back("Score " + std::to_string(score)); }
    // Reads the merge place out of the state at the moment of the call, so the log shows what a
    // listener could see then, not what the move left behind.
    void OnNewHighest(int v) override {
        log.push_back("NewHighest " + std::to_string(v) + " at rot " + std::to_string(state._rot) +
                      " col " + std::to_string(state._col) + " target " +
                      std::to_string(state._target) + " y " + std::to_string(state._y));
        // Raised after the line is written, so the next merge in the same move is already measured
        // against it.
        if (raiseHighest) state._heighstBuildValue = v;
    }
    void OnTileSlide(int fx, int fy, int tx, int ty) override {
        log.push_back("Slide " + tileName(fx, fy) + " -> " + tileName(tx, ty));
    }
    void OnMergeCountUp() override { log.push_back("MergeCountUp"); }
    void OnLevelupEffect() override { log.push_back("LevelupEffect"); }
};

// The listener holds a reference to the state, so the state is declared first and destroyed last.
class BoardRulesTest : public enginetest::StoreTest {
protected:
    BoardState state;
    RecordingListener listener{state};
};

// Cells that carry a merge mark, as "x_y".
std::vector<std::string> Marks(const BoardState& s) {
    // Goes row by row from the top, left to right within a row. Expected lists have to be written
    // in that order.
    std::vector<std::string> out;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (s.bgrid[x][y]) out.push_back(tileName(x, y));
    return out;
}

TEST_F(BoardRulesTest, QuarterTurnMapsEachCellFromItsTurnedSource) {
    // Each cell gets its own number, 24 for x 2 and y 3, so a value taken from a wrong source
    // can't pass unnoticed.
    Grid old{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) old[x][y] = 10 * x + y + 1;
    Grid turned = old;
    rotateBoard(turned);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(turned[x][y], old[y][3 - x]) << x << "," << y;
    // Three more turns make four, a full circle that has to give the first grid back.
    for (int t = 0; t < 3; ++t) rotateBoard(turned);
    EXPECT_EQ(turned, old);
}

// The first index is the number of quarter turns, then come column and row in the turned grid.
// Each turn takes its value from old[y][3 - x]; doing that twice gives (3 - c, 3 - k), and three
// times (3 - k, c). For example, m[1][1][3] is the cell x 3, y 2.
TEST_F(BoardRulesTest, CoordinateMapHoldsTheUnturnedCellOfEveryTurn) {
    const RotMatrix m = buildRotMatrix();
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            const float fc = static_cast<float>(c), fk = static_cast<float>(k);
            EXPECT_EQ(m[0][c][k], engine::Vector2(fc, fk));
            EXPECT_EQ(m[1][c][k], engine::Vector2(fk, 3 - fc));
            EXPECT_EQ(m[2][c][k], engine::Vector2(3 - fc, 3 - fk));
            EXPECT_EQ(m[3][c][k], engine::Vector2(3 - fk, fc));
        }
    }
    // A new state carries the map already, so moves can use it without a setup call.
    EXPECT_EQ(state.rotMatrix, m);
}

// One column toward row 0 (the move up on column x = 0).
struct ColumnCase {
    // Index 0 is the edge the tiles slide toward.
    std::array<int, 4> in, out;
    // The sum of the merged values, so two pairs of 2 give 4 + 4 = 8.
    int score;
    bool changed;
};

TEST_F(BoardRulesTest, ColumnSlidesAndMergesEachTileAtMostOnce) {
    // A tile made by a merge can't merge again in the same move: 2 2 4 0 becomes 4 4 and not 8.
    // The last two cases have nothing to slide or merge, a full column without pairs and an empty
    // one.
    const ColumnCase cases[] = {
        {{2, 2, 2, 2}, {4, 4, 0, 0}, 8, true},  {{2, 2, 4, 0}, {4, 4, 0, 0}, 4, true},
        {{4, 2, 2, 0}, {4, 4, 0, 0}, 4, true},  {{8, 4, 4, 0}, {8, 8, 0, 0}, 8, true},
        {{2, 0, 2, 4}, {4, 4, 0, 0}, 4, true},  {{4, 4, 8, 8}, {8, 16, 0, 0}, 24, true},
        {{0, 0, 0, 2}, {2, 0, 0, 0}, 0, true},  {{2, 0, 0, 2}, {4, 0, 0, 0}, 4, true},
        {{2, 4, 2, 4}, {2, 4, 2, 4}, 0, false}, {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, false},
    };
    for (const ColumnCase& c : cases) {
        // A fresh state for each case, since score, merge marks and the merged flag would
        // otherwise carry over.
        BoardState s;
        RecordingListener l{s};
        s.grid[0] = c.in;
        EXPECT_EQ(moveUp(s, 0, l), c.changed) << c.in[0] << c.in[1] << c.in[2] << c.in[3];
        EXPECT_EQ(s.grid[0], c.out) << c.in[0] << c.in[1] << c.in[2] << c.in[3];
        EXPECT_EQ(s.score, c.score) << c.in[0] << c.in[1] << c.in[2] << c.in[3];
        // A slide alone changes the board without setting this flag, as with 0 0 0 2, which scores
        // nothing.
        EXPECT_EQ(s.merged, c.score > 0);
    }
}

// The same board moved each way: what it becomes, what it scores and where it merged.
struct DirectionCase {
    Movement direction;
    Grid expected;
    int score;
    // In the order of Marks(), row by row, as the lists are compared element by element.
    std::vector<std::string> marks;
};

TEST_F(BoardRulesTest, EachDirectionSlidesTowardItsEdge) {
    // Left and right merge in three rows, 4 + 8 + 16 = 28. Up and down merge only the two 4s of
    // the last column, for 8; the 8 they make stops beside the 8 already there. Moving down, that
    // 8 is still packed against the bottom edge first, so the merge mark lies one row above it, at
    // 3_2.
    const Grid start = FromRows({{{2, 2, 0, 4}, {0, 4, 0, 4}, {0, 0, 0, 0}, {8, 0, 0, 8}}});
    const DirectionCase cases[] = {
        {Movement::left,
         FromRows({{{4, 4, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {16, 0, 0, 0}}}),
         28,
         {"0_0", "0_1", "0_3"}},
        {Movement::right,
         FromRows({{{0, 0, 4, 4}, {0, 0, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 16}}}),
         28,
         {"2_0", "3_1", "3_3"}},
        {Movement::up,
         FromRows({{{2, 2, 0, 8}, {8, 4, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}}}),
         8,
         {"3_0"}},
        {Movement::down,
         FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 8}, {8, 4, 0, 8}}}),
         8,
         {"3_2"}},
    };
    for (const DirectionCase& c : cases) {
        BoardState s;
        RecordingListener l{s};
        s.grid = start;
        EXPECT_TRUE(move(s, c.direction, l));
        EXPECT_EQ(s.grid, c.expected) << "direction " << static_cast<int>(c.direction) << "\n"
                                      << Show(s.grid);
        EXPECT_EQ(s.score, c.score);
        EXPECT_EQ(Marks(s), c.marks);
    }
}

TEST_F(BoardRulesTest, MoveThatChangesNothingReturnsFalseAndReportsNothing) {
    // Each board is already packed against the edge of its direction, without pairs.
    const std::pair<Movement, Grid> cases[] = {
        {Movement::left, FromRows({{{2, 4, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {4, 2, 8, 0}}})},
        {Movement::right, FromRows({{{0, 0, 2, 4}, {0, 0, 0, 8}, {0, 0, 0, 0}, {0, 4, 2, 8}}})},
        {Movement::up, FromRows({{{2, 4, 8, 2}, {4, 0, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
        {Movement::down, FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 8, 0}, {4, 4, 2, 2}}})},
        {Movement::none, FromRows({{{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
    };
    for (const auto& [direction, grid] : cases) {
        BoardState s;
        RecordingListener l{s};
        s.grid = grid;
        EXPECT_FALSE(move(s, direction, l)) << static_cast<int>(direction);
        EXPECT_EQ(s.grid, grid) << static_cast<int>(direction);
        // The log has to be empty to the last line: the closing reports of a merge must not come
        // from a move that did nothing.
        EXPECT_TRUE(l.log.empty()) << static_cast<int>(direction);
    }
}

TEST_F(BoardRulesTest, MovesLeaveTheGridUnturned) {
    // A lone tile in a corner shows any turn left over: it would land on another corner.
    const std::pair<Movement, Grid> cases[] = {
        {Movement::left, FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 2}}})},
        {Movement::right, FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
        {Movement::up, FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}}})},
        {Movement::down, FromRows({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
    };
    // Where the tile of the case with the same index ends up, as x and y. Left takes it from 3, 3
    // to 0, 3, for example.
    const std::pair<int, int> landing[] = {{0, 3}, {3, 0}, {0, 0}, {3, 3}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        BoardState s;
        RecordingListener l{s};
        s.grid = cases[i].second;
        ASSERT_TRUE(move(s, cases[i].first, l));
        Grid expected{};
        expected[landing[i].first][landing[i].second] = 2;
        EXPECT_EQ(s.grid, expected) << Show(s.grid);
    }
}

// The three turned directions read the board through the coordinate map; on random boards
// they must do exactly what turning the grid, sliding it up and turning it back does.
TEST_F(BoardRulesTest, MappedMovesMatchTurningTheGridOnRandomBoards) {
    // The number is how many quarter turns make the direction an upward one. Up needs none and so
    // has no reference to compare with.
    const std::pair<Movement, int> turned[] = {
        {Movement::left, 1}, {Movement::down, 2}, {Movement::right, 3}};
    // A fixed seed gives the same boards on each run, so a failure can be repeated.
    std::mt19937 draws(7);
    for (int board = 0; board < 3000; ++board) {
        Grid start{};
        // About a third of the cells stay empty and the rest hold 2 to 32. So few different values
        // make pairs frequent.
        for (auto& column : start)
            for (int& v : column) v = draws() % 3 == 0 ? 0 : 2 << (draws() % 5);
        for (const auto& [direction, rot] : turned) {
            BoardState mapped, reference;
            mapped.grid = reference.grid = start;
            // Starting at 8 lets the boards cover both outcomes: merges to 4 or 8 are no news,
            // merges to 16 and more are.
            mapped._heighstBuildValue = reference._heighstBuildValue = 8;
            RecordingListener a{mapped}, b{reference};
            const bool changed = move(mapped, direction, a);
            // The reference is turned until its direction points up, slid, then turned the rest of
            // the way round. The turns add up to four, so the grid ends as it started out.
            for (int t = 0; t < rot; ++t) rotateBoard(reference.grid);
            // The turn count is passed along so that the reports name unturned cells, although the
            // grid itself is turned at this point.
            const bool expected = moveUp(reference, rot, b);
            for (int t = rot; t < 4; ++t) rotateBoard(reference.grid);
            ASSERT_EQ(changed, expected) << Show(start);
            ASSERT_EQ(mapped.grid, reference.grid) << Show(start) << "rot " << rot;
            // The marks of the reference were never turned back, so they match only if moveUp
            // already put them at unturned cells.
            ASSERT_EQ(mapped.bgrid, reference.bgrid) << Show(start);
            ASSERT_EQ(mapped.score, reference.score);
            ASSERT_EQ(a.log, b.log) << Show(start) << "rot " << rot;
        }
    }
}

TEST_F(BoardRulesTest, MergeReportsEachStepInOrder) {
    // A single pair, so the log holds one merge followed by the two reports that close a move. The
    // tile that slides in comes from row 1, which is the y in the NewHighest line.
    state.grid[0] = {2, 2, 0, 0};
    ASSERT_TRUE(moveUp(state, 0, listener));
    const std::vector<std::string> expected = {"MissionCheck 4",
                                               "UnlockMissionCheck 4",
                                               "ReportRanking 4",
                                               "Score 4",
                                               "NewHighest 4 at rot 0 col 0 target 0 y 1",
                                               "Slide 0_1 -> 0_0",
                                               "MergeCountUp",
                                               "LevelupEffect"};
    EXPECT_EQ(listener.log, expected);
}

// The mark and the score are in place by the time the news ticker hears of the merge.
TEST_F(BoardRulesTest, NewHighestSeesTheMergeMarkAndTheScore) {
    // Looks at the state from inside the report, because after the move the cells are added up and
    // the order can no longer be seen.
    class Checking : public RecordingListener {
    public:
        using RecordingListener::RecordingListener;
        bool markSet = false;
        int scoreSeen = 0;
        int cellSeen = 0;
        void OnNewHighest(int v) override {
            markSet = state.bgrid[0][0];
            scoreSeen = state.score;
            cellSeen = state.grid[0][0];
            RecordingListener::OnNewHighest(v);
        }
    } checking{state};
    // A score to start from shows that the merge adds to it: 10 + 16 = 26.
    state.score = 10;
    state.grid[0] = {8, 8, 0, 0};
    ASSERT_TRUE(moveUp(state, 0, checking));
    EXPECT_TRUE(checking.markSet);
    EXPECT_EQ(checking.scoreSeen, 26);
    EXPECT_EQ(checking.cellSeen, 8);  // the cells add up only after the report
}

TEST_F(BoardRulesTest, TurnedMoveReportsUnturnedCellsAndTurnedMergePlace) {
    // Two tiles in row 2 show both kinds of slide. The first only moves to the edge and reports
    // nothing but its slide; the second merges into it and brings the full series of reports.
    state.grid = FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 2, 2}, {0, 0, 0, 0}}});
    ASSERT_TRUE(moveLeft(state, listener));
    const std::vector<std::string> expected = {
        "Slide 2_2 -> 0_2", "MissionCheck 4", "UnlockMissionCheck 4",
        "ReportRanking 4",  "Score 4",        "NewHighest 4 at rot 1 col 1 target 0 y 3",
        "Slide 3_2 -> 0_2", "MergeCountUp",   "LevelupEffect"};
    EXPECT_EQ(listener.log, expected);
    EXPECT_EQ(Marks(state), std::vector<std::string>{"0_2"});
    // The coordinate map gives back the cell of the merge and the tile that slid into it.
    EXPECT_EQ(state.rotMatrix[state._rot][state._col][state._target], engine::Vector2(0, 2));
    EXPECT_EQ(state.rotMatrix[state._rot][state._col][state._y], engine::Vector2(3, 2));
}

TEST_F(BoardRulesTest, SeveralMergesCountOnceAndTheHighestIsReadAfterEachMerge) {
    state.grid[0] = {2, 2, 0, 0};
    state.grid[1] = {2, 2, 0, 0};
    state.grid[2] = {4, 4, 0, 0};
    // Without this the highest value would stay where it began, and the second 4 would be reported
    // as well.
    listener.raiseHighest = true;
    ASSERT_TRUE(moveUp(state, 0, listener));
    std::vector<std::string> highest;
    int countUps = 0, levelups = 0;
    for (const std::string& line : listener.log) {
        // rfind at position 0 tests whether the line starts with the word, whatever numbers follow
        // it.
        if (line.rfind("NewHighest", 0) == 0) highest.push_back(line);
        countUps += line == "MergeCountUp";
        levelups += line == "LevelupEffect";
    }
    // The second 4 does not beat the first; the 8 does.
    EXPECT_EQ(highest, (std::vector<std::string>{"NewHighest 4 at rot 0 col 0 target 0 y 1",
                                                 "NewHighest 8 at rot 0 col 2 target 0 y 1"}));
    // These two reports belong to the move and not to a merge, so three merges still give one of
    // each, after the last column is done.
    EXPECT_EQ(countUps, 1);
    EXPECT_EQ(levelups, 1);
    EXPECT_EQ(listener.log.back(), "LevelupEffect");
    // The three merges add 4 + 4 + 8.
    EXPECT_EQ(state.score, 16);
}

// The merge makes 8, equal to the highest so far. A value has to be greater to be news, while the
// score rises all the same.
TEST_F(BoardRulesTest, MergeBelowTheHighestMakesNoNews) {
    state._heighstBuildValue = 8;
    state.grid[0] = {4, 4, 0, 0};
    ASSERT_TRUE(moveUp(state, 0, listener));
    for (const std::string& line : listener.log)
        EXPECT_EQ(line.rfind("NewHighest", 0), std::string::npos);
    EXPECT_EQ(state.score, 8);
}

TEST_F(BoardRulesTest, EndTestOnFullBoards) {
    struct EndCase {
        const char* what;
        Grid grid;
        bool ended;
    };
    // Each board that is not ended has a single reason for it: one pair in one direction among
    // otherwise different values, or one empty cell. A test that skipped a direction or the empty
    // cells would fail on exactly one of them.
    const EndCase cases[] = {
        {"no equal neighbours",
         FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}), true},
        {"one pair along x only",
         FromRows({{{2, 2, 4, 8},
                    {16, 32, 64, 128},
                    {256, 512, 1024, 2048},
                    {4096, 8192, 16384, 32768}}}),
         false},
        {"one pair along y only",
         FromRows({{{2, 16, 256, 4096},
                    {2, 32, 512, 8192},
                    {4, 64, 1024, 16384},
                    {8, 128, 2048, 32768}}}),
         false},
        {"one empty cell", FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 0}}}),
         false},
    };
    for (const EndCase& c : cases) EXPECT_EQ(gameEnded(c.grid), c.ended) << c.what;
}

TEST_F(BoardRulesTest, CurrentTilesCountsFilledCells) {
    EXPECT_EQ(getCurrentTiles(Grid{}), 0);
    EXPECT_EQ(getCurrentTiles(FromRows({{{2, 0, 0, 0}, {0, 0, 0, 4}, {0, 0, 0, 0}, {0, 8, 0, 0}}})),
              3);
}

TEST_F(BoardRulesTest, FindPairsLooksWithinColumnsOnly) {
    const Grid alongX = FromRows(
        {{{2, 2, 4, 8}, {16, 32, 64, 128}, {256, 512, 1024, 2048}, {4096, 8192, 16384, 32768}}});
    Grid alongY = alongX;
    // The turn puts the two 2s from the top row into the last column, one above the other, where
    // findPairs sees them. To find pairs along x with it, the grid has to be turned first.
    rotateBoard(alongY);
    EXPECT_FALSE(findPairs(alongX));
    EXPECT_TRUE(findPairs(alongY));
}

TEST_F(BoardRulesTest, NewTileOnAFullBoardDoesNothingAndDrawsNothing) {
    Grid full = FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
    const Grid before = full;
    // Seeding twice with the same number and comparing the next draw shows whether the call in
    // between used the generator. The wide range makes an equal draw by chance very unlikely.
    engine::Random::InitState(7);
    EXPECT_FALSE(generateRandomTile(full).has_value());
    EXPECT_EQ(full, before);
    const int next = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), next);
}

TEST_F(BoardRulesTest, TheOnlyEmptyCellIsAlwaysFilled) {
    engine::Random::InitState(11);
    // Numbers the cells row by row: hole 6 is x 2, y 1. Twenty rounds for each give the draw a
    // chance to go wrong.
    for (int hole = 0; hole < 16; ++hole) {
        for (int round = 0; round < 20; ++round) {
            Grid g = FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
            const int hx = hole % 4, hy = hole / 4;
            g[hx][hy] = 0;
            const auto tile = generateRandomTile(g);
            ASSERT_TRUE(tile.has_value());
            EXPECT_EQ(tile->x, hx);
            EXPECT_EQ(tile->y, hy);
            EXPECT_TRUE(tile->value == 2 || tile->value == 4);
            EXPECT_EQ(g[hx][hy], tile->value);
            // Sixteen filled cells mean that the new tile went into the hole and no other cell was
            // emptied.
            EXPECT_EQ(getCurrentTiles(g), 16);
        }
    }
}

TEST_F(BoardRulesTest, FoursAreOneNewTileInElevenAndEveryCellIsUsed) {
    engine::Random::InitState(2024);
    // One in eleven of these draws is 10000 fours, and one in sixteen is 6875 tiles for a cell.
    // The tolerance of 0.004 is 440 draws either way, and the fixed seed keeps the counts the same
    // on each run.
    const int draws = 110000;
    int fours = 0;
    std::array<int, 16> perCell{};
    for (int i = 0; i < draws; ++i) {
        // The grid is empty again for each draw, so the sixteen cells are equally open every time.
        Grid g{};
        const auto tile = generateRandomTile(g);
        ASSERT_TRUE(tile.has_value());
        fours += tile->value == 4;
        perCell[tile->y * 4 + tile->x] += 1;
    }
    EXPECT_NEAR(static_cast<double>(fours) / draws, 1.0 / 11.0, 0.004);
    for (int n : perCell) EXPECT_NEAR(static_cast<double>(n) / draws, 1.0 / 16.0, 0.004);
}

TEST_F(BoardRulesTest, NewTileValuesComeFromTheBoard) {
    engine::Random::InitState(5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        Grid g{};
        // The two arguments take the place of the 2 and the 4 that come without them. The flags
        // below make sure that both are really drawn.
        const auto tile = generateRandomTile(g, 8, 16);
        ASSERT_TRUE(tile.has_value());
        ASSERT_TRUE(tile->value == 8 || tile->value == 16);
        sawLow |= tile->value == 8;
        sawHigh |= tile->value == 16;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST_F(BoardRulesTest, ResetEmptiesCellsAndMarksButKeepsTheScore) {
    // One merge gives a score of 4 and a mark, so the reset has something to clear. The score
    // survives it, and a caller that wants to start from zero has to set it.
    state.grid[0] = {2, 2, 4, 0};
    ASSERT_TRUE(moveUp(state, 0, listener));
    resetGrid(state);
    EXPECT_EQ(state.grid, Grid{});
    EXPECT_TRUE(Marks(state).empty());
    EXPECT_EQ(state.score, 4);
}

TEST_F(BoardRulesTest, TileNamesAreXUnderscoreY) {
    EXPECT_EQ(tileName(1, 3), "1_3");
    EXPECT_EQ(tileName(0, 0), "0_0");
}

TEST_F(BoardRulesTest, UndoGivesBackEverySnapshotNewestFirst) {
    UndoStack stack;
    EXPECT_FALSE(stack.Pop().has_value());
    for (int i = 1; i <= 30; ++i) {
        Grid g{};
        // Each snapshot holds a single tile whose value and place follow from i: 6 lies at x 2, y
        // 1. A snapshot returned out of turn would show a wrong value there.
        g[i % 4][(i / 4) % 4] = i;
        stack.Push(g);
    }
    // The history has to hold at least thirty boards without dropping the oldest.
    EXPECT_EQ(stack.Count(), 30u);
    for (int i = 30; i >= 1; --i) {
        const auto g = stack.Pop();
        ASSERT_TRUE(g.has_value()) << i;
        EXPECT_EQ((*g)[i % 4][(i / 4) % 4], i);
    }
    EXPECT_TRUE(stack.Empty());
    // Taking from an empty history gives no value rather than an empty grid, before the first push
    // as well as after the last pop.
    EXPECT_FALSE(stack.Pop().has_value());
}

TEST_F(BoardRulesTest, SnapshotIsACopyAndClearEmptiesTheHistory) {
    UndoStack stack;
    state.grid[0] = {2, 2, 0, 0};
    stack.Push(state.grid);
    // The move changes the grid that was just pushed. The first snapshot must still read 2 2 0 0
    // when it comes back, after the newer one with 4 0 0 0.
    ASSERT_TRUE(moveUp(state, 0, listener));
    stack.Push(state.grid);
    EXPECT_EQ(stack.Pop()->at(0), (std::array<int, 4>{4, 0, 0, 0}));
    EXPECT_EQ(stack.Pop()->at(0), (std::array<int, 4>{2, 2, 0, 0}));
    stack.Push(state.grid);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
}

}  // namespace
