/*
 * Bridges the engine to the browser page through small JavaScript functions, each wrapped by a
 * WebPage function in C++ types. Calls also come back the other way: the page reports a delivered
 * package through web_package_arrived, and a finished storage sync re-enters through
 * web_sync_again. State shared with the page lives on Module: the storage flag, the sync record
 * and the notice function. Syncing does nothing unless the storage flag reads 'ok'.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/Resources.h"

namespace engine {

namespace {

// clang-format off
EM_JS(double, web_safe_inset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var names = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    return parseFloat(style[names[side]]) || 0;
});

EM_JS(int, web_open_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    // With noopener the browser answers null even when the tab opened.
    return 1;
});

EM_JS(void, web_resume_audio_on_gesture, (), {
    var context = function() {
        // Looked up anew at each gesture, because the listeners may be registered before any audio
        // context exists; until then the answer is null and a gesture does nothing.
        return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    };
    var resume = function() {
        var audio = context();
        if (audio && audio.state !== 'running') audio.resume();
    };
    ['pointerup', 'touchend', 'mouseup', 'keydown'].forEach(function(name) {
        // Listens in the capture phase, so an element further down that stops the event's
        // propagation cannot keep it from resuming the sound.
        document.addEventListener(name, resume, true);
    });
    // For the page's tests: whether sound plays, and the suspension a phone starts with
    // (headless browsers start sound without a gesture).
    Module['tileriseAudioState'] = function() {
        var audio = context();
        return audio ? audio.state : 'none';
    };
    Module['tileriseAudioSuspend'] = function() {
        var audio = context();
        return audio ? audio.suspend() : Promise.resolve();
    };
});

// removeEventListener matches on the same function object and the same capture flag, so these
// lines must mirror how GLFW registered its handlers. It also has to run after GLFW has added
// them; before that there is nothing to remove.
EM_JS(void, web_detach_glfw_touches, (), {
    if (typeof GLFW === 'undefined' || !Module['canvas']) return;
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
});

EM_JS(int, web_storage_ok, (), { return Module['tileriseStorage'] === 'ok' ? 1 : 0; });

// At most one sync runs at a time. Requests made meanwhile only set 'again', so three calls during
// one run lead to a single further run, which starts after the last of them and so covers their
// writes too.
EM_JS(void, web_sync_storage, (), {
    var state = Module['tileriseSync'] || (Module['tileriseSync'] = {'running': false, 'again': false, 'told': false});
    if (Module['tileriseStorage'] !== 'ok') return;
    if (state['running']) { state['again'] = true; return; }
    state['running'] = true;
    FS.syncfs(false, function(error) {
        // Must be cleared before the rerun below, or that call would see a sync still running and
        // only set 'again' once more.
        state['running'] = false;
        if (error && !state['told']) {
            state['told'] = true;
            var notice = Module['tileriseNotice'];
            if (notice) notice('This browser will not store more: progress from now on is not saved.');
        }
        if (state['again']) { state['again'] = false; _web_sync_again(); }
    });
});

EM_JS(void, web_request_persistence, (), {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
});

// Walks the browser's languages in order of preference and stops at the first one in the table:
// for ['pl', 'pt-BR'], 'pl' is skipped and 'pt' gives Portuguese. The result is allocated with
// _malloc and belongs to the caller.
EM_JS(char*, web_language, (), {
    // Quoted keys: Closure renames bare ones, and the lookup below is by the browser's text.
    var names = {'ko': 'Korean', 'en': 'English', 'ja': 'Japanese', 'ru': 'Russian',
                 'fr': 'French', 'es': 'Spanish', 'pt': 'Portuguese', 'de': 'German',
                 'th': 'Thai', 'vi': 'Vietnamese', 'id': 'Indonesian', 'it': 'Italian',
                 'tr': 'Turkish'};
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    var found = 'English';
    for (var i = 0; i < list.length; ++i) {
        var tag = String(list[i]).toLowerCase();
        var base = tag.split('-')[0];
        // Chinese needs the whole tag, not just its base: 'zh-TW' or 'zh-Hant' gives
        // ChineseTraditional, while 'zh' or 'zh-CN' gives ChineseSimplified.
        if (base === 'zh') {
            found = /-(tw|hk|mo|hant)/.test(tag) ? 'ChineseTraditional' : 'ChineseSimplified';
            break;
        }
        if (names[base]) { found = names[base]; break; }
    }
    var size = lengthBytesUTF8(found) + 1;
    var out = _malloc(size);
    stringToUTF8(found, out, size);
    return out;
});

// The page fetches the package that holds a missing file (app.js: tileriseNeed), once at a
// time, again after a failed fetch.
EM_JS(void, web_need, (const char* path), {
    var need = Module['tileriseNeed'];
    if (need) need(UTF8ToString(path));
});

EM_JS(void, web_notice, (const char* text), {
    var notice = Module['tileriseNotice'];
    if (notice) notice(UTF8ToString(text));
});

EM_JS(void, web_ended, (), {
    var notice = Module['tileriseNotice'];
    if (notice) notice('The game has ended. Reload the page to play again.');
});
// clang-format on

}  // namespace

// A sync asked for while one ran starts when that one ends.
extern "C" EMSCRIPTEN_KEEPALIVE void web_sync_again() { web_sync_storage(); }

// A package's files are in the file system now.
extern "C" EMSCRIPTEN_KEEPALIVE void web_package_arrived() { engine::Resources::Arrived(); }

namespace WebPage {

Insets SafeAreaInsets() {
    // The numbers index the side names in web_safe_inset, and their order must also match the
    // fields of Insets: top, right, bottom, left. A missing probe element or an unreadable padding
    // counts as 0.
    return Insets{web_safe_inset(0), web_safe_inset(1), web_safe_inset(2), web_safe_inset(3)};
}

bool OpenInNewTab(const std::string& url) { return web_open_tab(url.c_str()) != 0; }

void ResumeAudioOnGesture() { web_resume_audio_on_gesture(); }

void DetachGlfwTouches() { web_detach_glfw_touches(); }

bool StorageAvailable() { return web_storage_ok() != 0; }

void SyncStorage() { web_sync_storage(); }

void RequestPersistentStorage() { web_request_persistence(); }

std::string SystemLanguage() {
    char* name = web_language();
    std::string result = name ? name : "English";
    // The name was allocated on the JavaScript side; it is freed only after result has copied it.
    std::free(name);
    return result;
}

void FetchMissingFiles() {
    Resources::SetMissingHandler([](const std::string& path) { web_need(path.c_str()); });
}

void ShowNotice(const std::string& text) { web_notice(text.c_str()); }

void Ended() { web_ended(); }

}  // namespace WebPage

}  // namespace engine
