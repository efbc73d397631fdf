// artgen: draws the game's shared art into the build's asset folder.
//
//   artgen skin   ASSETS [--sheet FILE]   "UI Atlas" (.png + .json): the interface skin
//   artgen icons  ASSETS [--sheet FILE]   "UI Building_Icons": BIcon_<stage>_<value>, and
//                                         "UI Building_Silhouettes" under the same names
//   artgen thumbs ASSETS [--sheet FILE]   "UI Textures/thumb1".."thumb7" and "_gray"
//   artgen panorama ASSETS [--sheet FILE] "UI Textures/panorama1".."panorama7": the lobby's
//                                         skyline of the seven cities
//
// --sheet also writes a labelled contact sheet of what was drawn, to look at.
#include <cstdio>
#include <string>

#include "AtlasBuilder.h"
#include "BuildingIcons.h"
#include "ContactSheet.h"
#include "Panorama.h"
#include "Skin.h"
#include "Thumbnails.h"

namespace {

using artgen::AtlasBuilder;
using artgen::ContactSheet;
using artgen::Image;
using artgen::Skin;
using artgen::SkinSprite;
using engine::Color;

// The first two are contact sheet backgrounds: kPaper for the sheet, kLight behind an entry.
// kButtonBlue stands in for kLight behind the sprites marked white, which would hardly show on it.
const Color kPaper{0.93f, 0.92f, 0.90f, 1};
const Color kLight{0.98f, 0.97f, 0.95f, 1};
const Color kButtonBlue{0.26f, 0.52f, 0.86f, 1};

// Walks the sprite list in order and gives null for an unknown name. MockScreen uses the results
// directly, so each name written there must match an entry of Skin::Sprites(); rename them
// together.
const SkinSprite* Find(const std::string& name) {
    for (const SkinSprite& s : Skin::Sprites())
        if (s.name == name) return &s;
    return nullptr;
}

// A popup as a screen would build it from the skin, to judge the pieces together.
Image MockScreen() {
    // The popup takes the left part of the canvas and the round buttons the right, from x = 700.
    // Pieces are composited back to front, so the order of the calls below decides what covers
    // what.
    Image screen(1100, 640);
    screen.FillRect(0, 0, 1100, 640, {0.36f, 0.62f, 0.9f, 1});
    const SkinSprite* panel = Find("popup_panel");
    screen.Composite(ContactSheet::NineSlice(Skin::Draw(*panel), panel->border, 640, 560)
                         .Tinted({1, 0.97f, 0.9f, 1}),
                     30, 50);
    // Centred on the panel: the panel spans x 30 to 670 and the ribbon 130 to 570, both with their
    // middle at 350. Starting at y = 10, it overlaps the panel's top edge at y = 50.
    const SkinSprite* ribbon = Find("title_ribbon");
    screen.Composite(ContactSheet::NineSlice(Skin::Draw(*ribbon), ribbon->border, 440, 120), 130,
                     10);
    const SkinSprite* inset = Find("panel_inset");
    screen.Composite(ContactSheet::NineSlice(Skin::Draw(*inset), inset->border, 540, 200), 80, 150);
    const char* items[] = {"icon_skill1", "icon_skill2", "icon_skill3", "icon_skill4"};
    // Four slots of 118 at a step of 130 run from x = 96 to 604, which leaves 16 pixels on either
    // side of the inset (80 to 620).
    for (int i = 0; i < 4; ++i) {
        const SkinSprite* slot = Find("frame_slot");
        screen.Composite(ContactSheet::NineSlice(Skin::Draw(*slot), slot->border, 118, 118),
                         96 + i * 130, 190);
        screen.Composite(Skin::Draw(*Find(items[i])).Downsampled(1), 91 + i * 130, 185);
    }
    const char* buttons[] = {"btn_yellow", "btn_blue", "btn_gray", "btn_red", "btn_green"};
    for (int i = 0; i < 2; ++i) {
        const SkinSprite* b = Find(buttons[i]);
        screen.Composite(ContactSheet::NineSlice(Skin::Draw(*b), b->border, 260, 120), 80 + i * 290,
                         380);
    }
    const SkinSprite* bar = Find("bar_bg");
    // The fill shares the bar's origin and height and is drawn after it, 330 of 540 wide, so it
    // shows a bar about 61% full.
    const SkinSprite* fill = Find("bar_fill");
    screen.Composite(ContactSheet::NineSlice(Skin::Draw(*bar), bar->border, 540, 48), 80, 510);
    screen.Composite(ContactSheet::NineSlice(Skin::Draw(*fill), fill->border, 330, 48), 80, 510);
    const SkinSprite* close = Find("btn_close");
    screen.Composite(Skin::Draw(*close), 600, 40);
    // The lobby's bar: glyphs on round buttons.
    const char* bar_icons[] = {"icon_shop",
                               "icon_gallery",
                               "games_achievements_white",
                               "games_leaderboards_white",
                               "icon_more",
                               "icon_setting",
                               "icon_mission",
                               "icon_pause",
                               "icon_home",
                               "icon_retry",
                               "icon_camera",
                               "icon_number"};
    const char* rounds[] = {"btn_circle_yellow", "btn_circle_blue", "btn_circle_green",
                            "btn_circle_red"};
    // Three columns and four rows, filled row by row, while the button colours cycle by four. For
    // i = 7 that is column 1, row 2: x = 830, y = 320, on the red button.
    for (int i = 0; i < 12; ++i) {
        const int x = 700 + (i % 3) * 130, y = 40 + (i / 3) * 140;
        screen.Composite(Skin::Draw(*Find(rounds[i % 4])), x, y);
        screen.Composite(Skin::Draw(*Find(bar_icons[i])).Downsampled(2), x + 32, y + 28);
    }
    return screen;
}

// Writes the atlas before it looks at the sheet, so a failed atlas returns false and leaves no
// sheet. An empty sheet path means that none is wanted.
bool WriteSkin(const std::string& assets, const std::string& sheet) {
    AtlasBuilder atlas(1024);
    for (const SkinSprite& s : Skin::Sprites())
        atlas.Add(s.name, Skin::Draw(s), {s.border[0], s.border[1], s.border[2], s.border[3]});
    if (!atlas.Pack() || !atlas.Write(assets, "UI Atlas")) return false;
    if (!sheet.empty()) {
        ContactSheet cs(8, 200, 170, kPaper);
        for (const SkinSprite& s : Skin::Sprites()) {
            const Image img = Skin::Draw(s);
            // Wide sprites are shrunk to suit the sheet's 200 pixel cells; the atlas above got
            // them at full size.
            cs.Add(s.name, img.width() > 190 ? img.Downsampled(2) : img,
                   s.white ? kButtonBlue : kLight);
        }
        cs.AddWide(MockScreen());
        if (!cs.Compose().SavePng(sheet)) return false;
    }
    return true;
}

// Draws 7 stages of 16 buildings, 112 icons, and fills both atlases in the same pass, so that each
// name in one has its twin in the other.
bool WriteIcons(const std::string& assets, const std::string& sheet) {
    AtlasBuilder atlas(2048);
    // The gallery's buildings not yet built: the same shapes, flat grey, under the same names.
    AtlasBuilder silhouettes(2048);
    ContactSheet cs(16, 136, 150, kPaper);
    for (int stage = 0; stage < 7; ++stage)
        for (int i = 0; i < 16; ++i) {
            // The values are the powers of two from 2 (i = 0) to 65536 (i = 15).
            const int value = 2 << i;
            Image icon = artgen::BuildingIcons::Render(stage, value);
            if (!sheet.empty())
                cs.Add(std::to_string(stage + 1) + "_" + std::to_string(value), icon, kLight);
            const std::string name = artgen::BuildingIcons::Name(stage, value);
            // The silhouette has to be taken before the next line moves the icon into the atlas;
            // after that, icon no longer holds a picture to rely on.
            silhouettes.Add(name, icon.Silhouette({0.55f, 0.56f, 0.6f, 1}));
            atlas.Add(name, std::move(icon));
        }
    if (!atlas.Pack() || !atlas.Write(assets, "UI Building_Icons")) return false;
    // The coloured atlas is already written at this point, so a failure here leaves it in the
    // folder without its matching silhouettes.
    if (!silhouettes.Pack() || !silhouettes.Write(assets, "UI Building_Silhouettes")) return false;
    return sheet.empty() || cs.Compose().SavePng(sheet);
}

bool WriteThumbnails(const std::string& assets, const std::string& sheet) {
    ContactSheet cs(7, 268, 280, kPaper);
    // Held back until all the colour pictures are on the sheet, so that the grey ones follow as a
    // group of their own in the same stage order.
    std::vector<Image> greys;
    for (int stage = 0; stage < 7; ++stage) {
        const Image colour = artgen::Thumbnails::Render(stage);
        const Image grey = artgen::Thumbnails::Gray(colour);
        const std::string stem = assets + "/UI Textures/thumb" + std::to_string(stage + 1);
        // Files are written stage by stage, and the first failure ends the run with the earlier
        // stages' files left in place. File names count from 1, stages from 0.
        if (!colour.SavePng(stem + ".png") || !grey.SavePng(stem + "_gray.png")) return false;
        cs.Add("thumb" + std::to_string(stage + 1), colour.Downsampled(2), kLight);
        greys.push_back(grey.Downsampled(2));
    }
    for (int stage = 0; stage < 7; ++stage)
        cs.Add("thumb" + std::to_string(stage + 1) + "_gray", greys[stage], kLight);
    return sheet.empty() || cs.Compose().SavePng(sheet);
}

bool WritePanorama(const std::string& assets, const std::string& sheet) {
    // The skyline is rendered once as a single strip and then cut, so all pieces come from the
    // same picture. The sheet is that strip shrunk, not a grid of labelled cells.
    const Image strip = artgen::Panorama::Render();
    std::vector<Image> pieces;
    for (int stage = 0; stage < artgen::Panorama::kStages; ++stage)
        pieces.push_back(artgen::Panorama::Piece(strip, stage));
    if (!artgen::Panorama::Write(assets, pieces)) return false;
    return sheet.empty() || strip.Downsampled(2).SavePng(sheet);
}

}  // namespace

// Exits with 2 for a wrong command line or an unknown part, 1 when drawing or writing fails and 0
// on success, so a build step can tell misuse from failure.
int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--sheet")) {
        std::fprintf(stderr, "usage: artgen skin|icons|thumbs|panorama ASSETS [--sheet FILE]\n");
        return 2;
    }
    const std::string what = argv[1], assets = argv[2], sheet = argc == 5 ? argv[4] : "";
    bool ok = false;
    if (what == "skin") {
        ok = WriteSkin(assets, sheet);
    } else if (what == "icons") {
        ok = WriteIcons(assets, sheet);
    } else if (what == "thumbs") {
        ok = WriteThumbnails(assets, sheet);
    } else if (what == "panorama") {
        ok = WritePanorama(assets, sheet);
    } else {
        std::fprintf(stderr, "artgen: unknown part %s (skin, icons, thumbs or panorama)\n",
                     what.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
