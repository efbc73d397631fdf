/*
 * Shares a picture by encoding it as PNG and handing it to the page, which opens the share sheet
 * or downloads the file. Each share gets a number under which its file name and callback wait in a
 * map. The page answers with that number through web_share_done, which takes the entry out and
 * turns the answer code into a result.
 */
#include "engine/platform/web/WebShare.h"

#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/PngWriter.h"

namespace engine {

namespace {

// Shares waiting for the page's answer, by number.
std::map<int, std::pair<std::string, Share::Done>>& Waiting() {
    static std::map<int, std::pair<std::string, Share::Done>> waiting;
    return waiting;
}

// clang-format off
EM_JS(void, web_share_png, (int id, const char* bytes, int size, const char* name,
                            const char* title, const char* text), {
    var fileName = UTF8ToString(name);
    var data = HEAPU8.slice(bytes, bytes + size);
    var blob = new Blob([data], {type: 'image/png'});
    var answer = function(how) { _web_share_done(id, how); };
    var download = function() {
        var url = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = url;
        link.download = fileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The link's click only starts the download, so the blob's URL is kept for a minute for
        // the browser to read from.
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        answer(1);
    };
    var file = typeof File === 'function' ? new File([blob], fileName, {type: 'image/png'}) : null;
    var shareData = {files: file ? [file] : [], title: UTF8ToString(title), text: UTF8ToString(text)};
    if (file && navigator.canShare && navigator.canShare({files: [file]}) && navigator.share) {
        navigator.share(shareData).then(function() { answer(0); }, function(error) {
            // Dismissed by the player, or refused: nothing left the game.
            answer(error && error.name === 'AbortError' ? 2 : 3);
        });
    } else {
        download();
    }
});
// clang-format on

}  // namespace

void WebShare::ShareImage(std::shared_ptr<const Texture> picture, const Share::Request& request,
                          Share::Done done) {
    const std::string name = request.fileName + ".png";
    std::optional<std::string> png = PngWriter::Encode(
        picture->pixels().data(), picture->pixels().size(), picture->width(), picture->height());
    if (!png) {
        if (done) done({false, "", "the picture cannot be encoded"});
        return;
    }
    static int next = 0;
    const int id = ++next;
    // Stored before the page is called: the download path answers inside web_share_png itself, and
    // web_share_done would otherwise find no entry and drop the callback.
    Waiting()[id] = {name, std::move(done)};
    // The page copies the bytes out of the heap with slice before this returns, so png may go away
    // while the sheet is still open.
    web_share_png(id, png->data(), static_cast<int>(png->size()), name.c_str(),
                  request.title.c_str(), request.text.c_str());
}

}  // namespace engine

// The page's answer: 0 shared, 1 downloaded, 2 dismissed, 3 refused.
extern "C" EMSCRIPTEN_KEEPALIVE void web_share_done(int id, int how) {
    auto& waiting = engine::Waiting();
    const auto it = waiting.find(id);
    // An unknown number, or a second answer for the same share, is ignored, so done runs at most
    // once.
    if (it == waiting.end()) return;
    auto [name, done] = std::move(it->second);
    // The entry is gone before done runs, so a callback that starts another share finds the map in
    // a settled state.
    waiting.erase(it);
    if (!done) return;
    switch (how) {
        case 0:
        case 1:
            done({true, name, ""});
            break;
        case 2:
            done({false, "", "the player closed the share sheet"});
            break;
        default:
            done({false, "", "the browser refused to share the picture"});
            break;
    }
}
