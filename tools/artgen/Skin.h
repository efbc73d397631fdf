// The interface skin: every sprite of the "UI Atlas", drawn from shapes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "Painter.h"

namespace artgen {

// One sprite of the skin: its name, size in pixels, nine-slice borders (left, bottom,
// right, top; zero for a picture that scales whole) and how it is drawn.
struct SkinSprite {
    std::string name;
    int width = 128, height = 128;
    int border[4] = {0, 0, 0, 0};
    // Pixels per design unit: icons are drawn on a 100 × 100 design, panels in pixels.
    float unit = 1;
    // White on clear: meant for a coloured button (and looked at on one).
    bool white = false;
    std::function<void(Painter&)> draw;
};

// Screens name their pictures by sprite name ("btn_yellow", "icon_sound_off"); the skin is
// the one place those pictures come from, so that all of them share one look. Families:
//   panels and frames  popup_panel, panel_inset, panel_dark, frame_slot, title_ribbon, dim
//   buttons            btn_<colour> (sliced), btn_circle_<colour>, btn_close, toggle_on/off
//                      (colours: yellow, blue, gray, red, green, white — white for tinting)
//   bars and marks     bar_bg, bar_fill, dot, badge_red, loading, glow, glow_rays
//   white glyphs       icon_pause, icon_play, icon_home, icon_retry, icon_camera, icon_back,
//                      icon_setting, icon_shop, icon_gallery, icon_more, icon_mission,
//                      icon_number, icon_language, icon_share, icon_video, icon_info,
//                      icon_close, icon_arrow_left, icon_arrow_right,
//                      games_leaderboards_white, games_achievements_white
//   coloured icons     icon_skill1..4 (undo, hammer, sweep the 2s and 4s, double up),
//                      icon_sound_on/off, icon_music_on/off, icon_star, icon_star_empty,
//                      icon_coin, icon_present, icon_present_open, icon_lock, icon_unlock,
//                      icon_trophy, icon_check, icon_new, icon_video_ad
// White glyphs go on coloured buttons; coloured icons stand on any background.
class Skin {
public:
    static const std::vector<SkinSprite>& Sprites();
    static Image Draw(const SkinSprite& sprite);

private:
    static void AddPanels(std::vector<SkinSprite>& out);
    static void AddGlyphs(std::vector<SkinSprite>& out);
    static void AddIcons(std::vector<SkinSprite>& out);
};

}  // namespace artgen
