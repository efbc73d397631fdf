// artpreview: renders the generated building models on the CPU into a PNG contact sheet
// (rows are themes, columns values), so that the models can be judged without the game.
//
//   artpreview [--out FILE] [--stage S] [--building S VALUE] [--board S] [--night] [--stats]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SoftwareRaster.h"
#include "art/BuildingGenerator.h"

namespace {

using artpreview::SoftwareRaster;
using engine::Color;
using engine::Vector3;

constexpr int kSuper = 2;  // supersampling per axis
const char* const kThemeNames[7] = {"Dawn Village",   "Temple City", "Castle Town",
                                    "Merchant Port",  "Steam City",  "Skyline City",
                                    "Star Metropolis"};

// A stage of -1 means all themes and a value of 0 means no single building; main picks the kind of
// picture from these. Stages count from 0.
struct Options {
    std::string out = "contact.png";
    int stage = -1;
    int value = 0;
    bool board = false;
    bool night = false;
    bool stats = false;
};

// Text in stb's bitmap font, `size` final pixels per font pixel, top-left at (x, y).
void Text(SoftwareRaster& r, float x, float y, const std::string& text, float size, Color c) {
    // Sized generously per character, because stb stops adding quads when the buffer is full and
    // the text would be cut short.
    std::vector<char> buffer(text.size() * 1200 + 256);
    // stb takes a non-const pointer, so it is given a copy.
    std::string copy = text;
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                    static_cast<int>(buffer.size()));
    float k = size * kSuper;
    for (int q = 0; q < quads; ++q) {
        // stb writes four 16-byte vertices per quad, each starting with x and y. Corners 0 and 2
        // lie diagonally opposite, which is enough to fill the upright rectangle.
        const float* v0 = reinterpret_cast<const float*>(buffer.data() + (q * 4) * 16);
        const float* v2 = reinterpret_cast<const float*>(buffer.data() + (q * 4 + 2) * 16);
        r.FillRect(
            static_cast<int>(x * kSuper + v0[0] * k), static_cast<int>(y * kSuper + v0[1] * k),
            static_cast<int>(x * kSuper + v2[0] * k), static_cast<int>(y * kSuper + v2[1] * k), c);
    }
}

// In final pixels, not supersampled ones, to match the coordinates that Text takes.
float TextWidth(const std::string& text, float size) {
    std::string copy = text;
    return static_cast<float>(stb_easy_font_width(copy.data())) * size;
}

// One cell of a sheet: ground colour, the cell tile, the building, its label.
void DrawCell(SoftwareRaster& r, int stage, int value, int x, int y, int w, int h, float scale,
              float textSize, bool stats) {
    // Callers give the cell in final pixels, while the raster works in supersampled ones. The
    // scale is also per final pixel and only places the origin here, so the camera must already be
    // set to scale * kSuper or the model will not sit where the layout expects.
    int X0 = x * kSuper, Y0 = y * kSuper, X1 = (x + w) * kSuper, Y1 = (y + h) * kSuper;
    r.FillRect(X0, Y0, X1, Y1, art::GroundColor(stage));
    // Filling leaves old depths behind, and those could hide the new model.
    r.ClearDepth(X0, Y0, X1, Y1);
    float labelH = textSize * 9 + 4;
    float ox = static_cast<float>(X0 + X1) / 2;
    // Lifts the origin above the label and the ground in front of it, which reaches further down
    // as the scale grows. With scale 12 and text size 2 the label takes 22 and the origin lands
    // about 117 final pixels above the cell's bottom.
    float oy = static_cast<float>(Y1) - (labelH + 9.0f * 1.4142f * 0.58f * scale + 6) * kSuper;
    // The tile is lowered by one unit and the building is not; DrawBoard keeps the same
    // difference. Both share the cell's depth, so they hide each other correctly.
    r.Draw(art::BuildCell(0), {0, -1, 0}, ox, oy, X0, Y0, X1, Y1);
    engine::Mesh m = art::BuildBuilding(stage, value);
    r.Draw(m, {}, ox, oy, X0, Y0, X1, Y1);
    std::string label = std::to_string(value);
    if (stats) {
        // Adds the height rounded to a whole unit and the triangle count, so a label may read "64
        // 23/410".
        char extra[64];
        std::snprintf(extra, sizeof extra, " %.0f/%zu", static_cast<double>(m.boundsMax.y),
                      m.TriangleCount());
        label += extra;
    }
    float tw = TextWidth(label, textSize);
    Text(r, static_cast<float>(x) + (static_cast<float>(w) - tw) / 2,
         static_cast<float>(y + h) - labelH + 2, label, textSize, Color{0.08f, 0.08f, 0.1f, 1});
}

// Size, footprint and triangles of every model of a theme, one line each.
void PrintStats(int stage) {
    std::printf("%s\n  value   height  display  footprint    triangles\n", kThemeNames[stage]);
    for (int i = 0; i < 16; ++i) {
        // The height printed is the top's y, measured from zero and not from the model's lowest
        // point. Width and depth are true extents, high bound minus low.
        engine::Mesh m = art::BuildBuilding(stage, 2 << i);
        Vector3 lo = m.boundsMin, hi = m.boundsMax;
        std::printf("  %5d  %7.2f  %7.2f  %6.2fx%-6.2f  %6zu\n", 2 << i, static_cast<double>(hi.y),
                    static_cast<double>(art::DisplayHeight(stage, 2 << i)),
                    static_cast<double>(hi.x - lo.x), static_cast<double>(hi.z - lo.z),
                    m.TriangleCount());
    }
}

// Where a model reaches furthest out and up, to find the part that overhangs its plot.
void PrintExtremes(const engine::Mesh& m) {
    if (m.positions.empty()) return;
    // Starting from a real vertex instead of zero keeps a model that lies to one side of the
    // origin from being reported as reaching it.
    Vector3 lo = m.positions[0], hi = m.positions[0];
    for (const Vector3& p : m.positions) {
        if (p.x < lo.x) lo.x = p.x;
        if (p.z < lo.z) lo.z = p.z;
        if (p.x > hi.x) hi.x = p.x;
        if (p.z > hi.z) hi.z = p.z;
    }
    // Exact comparison works because the limits are copies of these same numbers. Several vertices
    // may share a limit, and each is printed; the y shows how high up the part is.
    for (const Vector3& p : m.positions)
        if (p.x == lo.x || p.x == hi.x || p.z == lo.z || p.z == hi.z)
            std::printf("  extreme (%.2f, %.2f, %.2f)\n", static_cast<double>(p.x),
                        static_cast<double>(p.y), static_cast<double>(p.z));
}

// A whole board as the game lays it out: the ground, sixteen cells 20 apart, two of them
// highlighted, and every building of the stage on them, smallest at the back.
void DrawBoard(SoftwareRaster& r, int stage) {
    // Fills colour only, so this expects a raster whose depth is still clear, as main provides.
    r.Fill(Color{0.12f, 0.12f, 0.14f, 1});
    float ox = static_cast<float>(r.Width()) / 2;
    float oy = static_cast<float>(r.Height()) * 0.62f;
    // The middle of four cells at 0, 20, 40 and 60. The shift moves them to -30, -10, 10 and 30 so
    // that the board is centred on the origin; for the ground the two cancel, leaving just the
    // drop of one unit.
    Vector3 centre{30, 0, 30};
    Vector3 shift = Vector3{} - centre;
    r.Draw(art::BuildGround(stage, stage == 6 ? 1 : 2), centre + shift + Vector3{0, -1, 0}, ox, oy,
           0, 0, r.Width(), r.Height());
    for (int y = 3; y >= 0; --y)
        for (int x = 3; x >= 0; --x) {
            Vector3 at =
                Vector3{20.0f * static_cast<float>(x), -1, 20.0f * static_cast<float>(y)} + shift;
            r.Draw(art::BuildCell(0), at, ox, oy, 0, 0, r.Width(), r.Height());
            if (x == 0 && y < 2)
                r.Draw(art::BuildCell(y == 0 ? 2 : 1), at, ox, oy, 0, 0, r.Width(), r.Height());
            // Counts down from the far corner: x = 3, y = 3 gives index 0 and value 2, while x =
            // 0, y = 0 gives index 15 and value 65536. The added unit of height undoes the tile's
            // drop.
            int index = 15 - (x + 4 * y);
            r.Draw(art::BuildBuilding(stage, 2 << index), at + Vector3{0, 1, 0}, ox, oy, 0, 0,
                   r.Width(), r.Height());
        }
}

// Shrinks by the same factor the canvas was enlarged by, so the 2000 by 2200 board is saved as
// 1000 by 1100. Rows are packed without padding, hence the stride of w * 3.
bool Save(const SoftwareRaster& r, const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = r.Downsampled(kSuper, w, h);
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        std::fprintf(stderr, "artpreview: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("artpreview: wrote %s (%d x %d)\n", path.c_str(), w, h);
    return true;
}

// An option without enough values after it fails its bounds test and falls through to the usage
// message, as an unknown one does. Later options overwrite earlier ones, so --stage after
// --building keeps the value but changes the theme.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            o.out = argv[++i];
        } else if (a == "--stage" && i + 1 < argc) {
            o.stage = std::atoi(argv[++i]);
        } else if (a == "--building" && i + 2 < argc) {
            o.stage = std::atoi(argv[++i]);
            o.value = std::atoi(argv[++i]);
        } else if (a == "--board" && i + 1 < argc) {
            o.stage = std::atoi(argv[++i]);
            o.board = true;
        } else if (a == "--night") {
            o.night = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else {
            std::fprintf(stderr,
                         "usage: artpreview [--out FILE] [--stage S] [--building S VALUE] [--board "
                         "S] [--night] [--stats]\n");
            return false;
        }
    }
    // A negative stage is fine for the sheet of all themes, but a single building or a board needs
    // a real one. The upper limit protects the lookup in kThemeNames.
    if (o.stage >= 7 || (o.stage < 0 && (o.value != 0 || o.board))) {
        std::fprintf(stderr, "artpreview: stage must be 0..6\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    Color paper{0.96f, 0.95f, 0.93f, 1};
    // The modes are tried in a fixed order: one building, then a board, then the sheets. The first
    // two return early, so --stats prints its table only for sheets.
    if (o.value != 0) {
        const int w = 560, h = 900;
        SoftwareRaster r(w * kSuper, h * kSuper);
        r.SetCamera(35, 45, 12.0f * kSuper);
        r.SetLight(50, 30, o.night);
        r.Fill(paper);
        // Statistics are forced on in the label here, whatever the options say.
        DrawCell(r, o.stage, o.value, 0, 0, w, h, 12.0f, 2, true);
        PrintExtremes(art::BuildBuilding(o.stage, o.value));
        return Save(r, o.out) ? 0 : 1;
    }
    if (o.board) {
        SoftwareRaster r(1000 * kSuper, 1100 * kSuper);
        r.SetCamera(35, 45, 6.0f * kSuper);
        r.SetLight(50, 30, o.night);
        DrawBoard(r, o.stage);
        return Save(r, o.out) ? 0 : 1;
    }
    // Printed before the picture is drawn, for the chosen theme or for all seven.
    if (o.stats)
        for (int s = 0; s < 7; ++s)
            if (o.stage < 0 || o.stage == s) PrintStats(s);
    if (o.stage >= 0) {
        // One theme, two rows of eight, larger.
        const int cw = 230, ch = 520, cols = 8;
        // 1840 by 1070 final pixels, the extra 30 being the title strip. The cells below start
        // under it: i = 11 is column 3, row 1, at (690, 550).
        SoftwareRaster r(cols * cw * kSuper, (2 * ch + 30) * kSuper);
        r.SetCamera(35, 45, 7.6f * kSuper);
        r.SetLight(50, 30, o.night);
        r.Fill(paper);
        Text(r, 8, 6, kThemeNames[o.stage], 2.5f, Color{0.1f, 0.1f, 0.12f, 1});
        for (int i = 0; i < 16; ++i)
            DrawCell(r, o.stage, 2 << i, (i % cols) * cw, 30 + (i / cols) * ch, cw, ch, 7.6f, 2,
                     o.stats);
        return Save(r, o.out) ? 0 : 1;
    }
    // The left 150 pixels hold the theme names, and sixteen cells of 118 follow, making 2038
    // across and 2100 down.
    const int cw = 118, ch = 300, left = 150;
    SoftwareRaster r((left + 16 * cw) * kSuper, 7 * ch * kSuper);
    r.SetCamera(35, 45, 4.2f * kSuper);
    r.SetLight(50, 30, o.night);
    r.Fill(paper);
    for (int s = 0; s < 7; ++s) {
        // Row labels count from 1 but --stage counts from 0, so the row marked 3 is redrawn larger
        // with --stage 2.
        Text(r, 6, static_cast<float>(s * ch + ch / 2),
             std::to_string(s + 1) + " " + kThemeNames[s], 1.3f, Color{0.1f, 0.1f, 0.12f, 1});
        for (int i = 0; i < 16; ++i)
            DrawCell(r, s, 2 << i, left + i * cw, s * ch, cw, ch, 4.2f, 1.5f, o.stats);
    }
    return Save(r, o.out) ? 0 : 1;
}
