/*
 * Compares rendered pictures with stored PNG references and prepares the engine for tests that
 * draw. MatchesReference saves the picture to a temporary folder, then either overwrites the
 * reference or loads it and hands both to Matches, which turns the figures from Compare into a
 * verdict with a message. Compare measures the picture as a whole and cell by cell, so that a
 * small local change is not averaged away. GlTest resets the engine's shared state around each
 * test and puts back the settings it replaced, while one hidden GL context serves the whole
 * process.
 */
#include "ImageCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/native/HiddenGlContext.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/InterfaceDrawListSource.h"

// Static: the engine has a decoder of its own, whose symbols must not clash with these.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace imagetest {

// Returns false when the file cannot be opened or decoded, and leaves out untouched in both cases.
bool Load(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the file has, which the four-byte steps in
    // Compare rely on. The deleter frees the decoder's buffer on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4),
        stbi_image_free);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels.get(),
                    pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return true;
}

namespace {

// A folder that cannot be made is not reported here; the result and the text in why come from the
// writer.
bool Save(const fs::path& path, const Picture& p, std::string& why) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return engine::PngWriter::Write(path.string(), p.rgba.data(), p.rgba.size(), p.width, p.height,
                                    why);
}

// Only the exact value "1" turns updating on; unset, empty or "true" leaves the references alone.
bool UpdatingReferences() {
    const char* v = std::getenv("TILERISE_UPDATE_REFS");
    return v && std::string(v) == "1";
}

// Built on first use and then shared by the tests of the process, so the context is not opened
// anew for each one.
engine::HiddenGlContext& Context() {
    static engine::HiddenGlContext context;
    return context;
}

fs::path KeptPath(const std::string& name) {
    return fs::temp_directory_path() / "tilerise-image-tests" / (name + ".png");
}

}  // namespace

namespace {

constexpr int kClearlyDiffers = 24;  // a channel off by more than this is a visible change

// How far a cell is towards its limits: above 1 is over.
double Severity(const CellDifference& cell, const Tolerance& t) {
    // The larger of the two ratios decides: a mean of 3 against a limit of 2 gives 1.5, even if
    // the differing fraction is at only half its limit.
    return std::max(cell.meanAbsolute / t.cellMeanAbsoluteDifference,
                    cell.differingFraction / t.cellMaxDifferingFraction);
}

// Compares without dividing, so a limit of zero works too: a value of 0 passes and anything above
// is over.
bool Over(const CellDifference& cell, const Tolerance& t) {
    return cell.meanAbsolute > t.cellMeanAbsoluteDifference ||
           cell.differingFraction > t.cellMaxDifferingFraction;
}

}  // namespace

// Both pictures must have the same size, because only a's width and height are read and b is
// indexed with them. Matches checks this before calling.
Difference Compare(const Picture& a, const Picture& b, const Tolerance& tolerance) {
    Difference d;
    const int width = a.width, height = a.height;
    if (width <= 0 || height <= 0) return d;
    // At least 1, since the size is a divisor and the step of the row loop.
    const int size = std::max(1, tolerance.cellSize);
    // Rounded up so that a partial cell at the right edge counts: width 100 with cells of 32 gives
    // 131 / 32 = 4 columns.
    const int columns = (width + size - 1) / size;
    // Per cell of the current band of rows: the summed channel differences, the pixels off.
    std::vector<uint64_t> cellTotal(static_cast<size_t>(columns));
    std::vector<int> cellDiffering(static_cast<size_t>(columns));
    uint64_t total = 0;
    size_t differing = 0;
    // Below any real severity, so the first cell is taken as the worst even when the pictures are
    // identical.
    double worstSeverity = -1;
    for (int top = 0; top < height; top += size) {
        const int bottom = std::min(height, top + size);
        std::fill(cellTotal.begin(), cellTotal.end(), 0);
        std::fill(cellDiffering.begin(), cellDiffering.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
            for (int x = 0; x < width; ++x) {
                const size_t i = row + static_cast<size_t>(x) * 4;
                int sum = 0, worst = 0;
                for (size_t c = 0; c < 4; ++c) {
                    const int delta =
                        std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
                    sum += delta;
                    worst = std::max(worst, delta);
                }
                const size_t cell = static_cast<size_t>(x / size);
                cellTotal[cell] += static_cast<uint64_t>(sum);
                // A pixel counts once, by its worst channel: differences of 10, 10, 10 and 30 add
                // 60 to the total and one differing pixel. Exactly 24 does not count, 25 does.
                if (worst > kClearlyDiffers) ++cellDiffering[cell];
            }
        }
        for (int column = 0; column < columns; ++column) {
            CellDifference cell;
            cell.x = column * size;
            cell.y = top;
            // Cut at the right edge: at width 100 and size 32 the last cell starts at 96 and is 4
            // wide. The averages below divide by this real area, so edge cells are judged fairly.
            cell.width = std::min(width, cell.x + size) - cell.x;
            cell.height = bottom - top;
            const auto pixels = static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height);
            const auto index = static_cast<size_t>(column);
            cell.meanAbsolute =
                static_cast<double>(cellTotal[index]) / static_cast<double>(pixels * 4);
            cell.differingFraction =
                static_cast<double>(cellDiffering[index]) / static_cast<double>(pixels);
            total += cellTotal[index];
            differing += static_cast<size_t>(cellDiffering[index]);
            if (Over(cell, tolerance)) ++d.cellsOver;
            // Strictly greater, so among equal cells the topmost, then leftmost, is reported.
            if (const double severity = Severity(cell, tolerance); severity > worstSeverity) {
                worstSeverity = severity;
                d.worstCell = cell;
            }
        }
    }
    const auto pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    d.meanAbsolute = static_cast<double>(total) / static_cast<double>(pixels * 4);
    d.differingFraction = static_cast<double>(differing) / static_cast<double>(pixels);
    return d;
}

::testing::AssertionResult Matches(const Picture& picture, const Picture& expected,
                                   const Tolerance& tolerance) {
    if (expected.width != picture.width || expected.height != picture.height)
        return ::testing::AssertionFailure()
               << "the picture is " << picture.width << "x" << picture.height << ", its reference "
               << expected.width << "x" << expected.height;
    const Difference d = Compare(picture, expected, tolerance);
    const CellDifference& cell = d.worstCell;
    // Either level can fail the match. In a 320x320 picture, one 32x32 cell with a mean of 50
    // moves the whole mean by only 0.5, yet may be far over its own limit.
    const bool wholeOver = d.meanAbsolute > tolerance.meanAbsoluteDifference ||
                           d.differingFraction > tolerance.maxDifferingFraction;
    if (!wholeOver && d.cellsOver == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "mean difference " << d.meanAbsolute << " (at most "
           << tolerance.meanAbsoluteDifference << "), " << d.differingFraction * 100
           << "% of pixels differ clearly (at most " << tolerance.maxDifferingFraction * 100
           << "%); " << d.cellsOver << " cells of " << tolerance.cellSize
           << " pixels over their limits, the worst at x " << cell.x << ", y " << cell.y
           << " from the top-left (" << cell.width << "x" << cell.height << "): mean difference "
           << cell.meanAbsolute << " (at most " << tolerance.cellMeanAbsoluteDifference << "), "
           << cell.differingFraction * 100 << "% of its pixels differ clearly (at most "
           << tolerance.cellMaxDifferingFraction * 100 << "%)";
}

// Returns the path written, or an empty string after recording a non-fatal failure, so the calling
// test goes on.
std::string Keep(const Picture& picture, const std::string& name) {
    std::string why;
    if (Save(KeptPath(name), picture, why)) return KeptPath(name).string();
    ADD_FAILURE() << "cannot keep the picture " << name << ": " << why;
    return {};
}

::testing::AssertionResult MatchesReference(const Picture& picture, const std::string& name,
                                            Tolerance tolerance) {
    const fs::path reference =
        fs::path(TILERISE_SOURCE_DIR) / "tests" / "image" / "ref" / (name + ".png");
    const fs::path actual = KeptPath(name);
    std::string why;
    // Saved before any comparison, so the failure messages below can point to a picture that
    // exists.
    if (!Save(actual, picture, why))
        return ::testing::AssertionFailure() << "cannot keep the picture: " << why;
    // Returns before comparing, so an updating run passes whenever the reference could be written.
    if (UpdatingReferences()) {
        if (!Save(reference, picture, why))
            return ::testing::AssertionFailure() << "cannot write the reference: " << why;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    Picture expected;
    // An undecodable reference ends here as well as a missing one.
    if (!Load(reference, expected))
        return ::testing::AssertionFailure()
               << "no reference picture " << reference << ". Look at " << actual
               << "; if it is right, run this test with TILERISE_UPDATE_REFS=1 to make it the "
                  "reference.";
    ::testing::AssertionResult verdict = Matches(picture, expected, tolerance);
    if (!verdict)
        return ::testing::AssertionFailure() << "the picture differs from " << reference << ": "
                                             << verdict.message() << "; see " << actual;
    return ::testing::AssertionSuccess();
}

void GlTest::SetUp() {
    engine::World::Reset();
    engine::RenderSettings::Reset();
    // Each picture brings its own interface; the toolkit's comes back afterwards.
    savedInterface_ = engine::InterfaceDrawListSource;
    engine::InterfaceDrawListSource = nullptr;
    // Pictures read the committed assets only, whatever the build generated.
    savedPaths_ = engine::Resources::SearchPaths();
    engine::Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/assets"});
    // Opened by the first test that gets here and reused afterwards. This comes last because
    // TearDown runs even after a fatal failure here, and by now both saved values are set for it
    // to restore.
    if (!Context().isOpen() && Context().Open() != engine::HiddenGlContext::OpenError::None)
        FAIL() << "image tests draw with GL ES 3 and need a display (" << Context().Error()
               << "); run them under xvfb-run -a";
}

// Clears what the test left in the engine before restoring the saved interface and search paths;
// the GL context stays open for the next test.
void GlTest::TearDown() {
    engine::World::Reset();
    engine::RenderSettings::Reset();
    engine::RenderTexture::ReleaseAll();
    engine::Device::Reset();
    engine::InterfaceDrawListSource = savedInterface_;
    engine::Resources::SetSearchPaths(savedPaths_);
}

}  // namespace imagetest
