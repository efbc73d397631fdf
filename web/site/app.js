// The page's loader: checks what the game needs, keeps one tab playing, starts the module and
// installs the offline worker.
(function() {
  'use strict';
  var notice = document.getElementById('notice');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var canvas = document.getElementById('canvas');

  function say(text) {
    notice.textContent = text;
    notice.classList.add('shown');
  }
  function stopLoading() { loading.style.display = 'none'; }

  // Nothing of the page moves under a finger: no scroll, zoom or pull-to-refresh.
  ['touchmove', 'gesturestart', 'gesturechange'].forEach(function(name) {
    document.addEventListener(name, function(e) { e.preventDefault(); }, {passive: false});
  });
  document.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  // The arrows are the game's, not the page's.
  window.addEventListener('keydown', function(e) {
    if (/^Arrow/.test(e.key) || e.key === ' ') e.preventDefault();
  }, {passive: false});

  var probe = document.createElement('canvas');
  if (!(probe.getContext && probe.getContext('webgl2'))) {
    stopLoading();
    say('Tile Rise needs WebGL 2, which this browser does not offer: try an up-to-date browser.');
    return;
  }

  // The offline worker copies the whole site, so it starts once the title is up rather than
  // competing with the game's own download.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function(e) {
      console.warn('offline play is unavailable: ' + e);
    });
  }

  // Music and narration: their own package, fetched once the game runs; a failed fetch is
  // tried again when the connection comes back or a minute later, and play goes on meanwhile.
  var mediaState = 'none';
  function loadMedia() {
    if (mediaState !== 'none') return;
    mediaState = 'loading';
    var Module = window.Module;
    var failed = function() {
      mediaState = 'none';
      setTimeout(loadMedia, 60000);
    };
    // The package loader reports a failed download through the module.
    Module['tileriseMediaFailed'] = failed;
    var script = document.createElement('script');
    script.src = 'media.js';
    script.onload = function() { mediaState = 'done'; loadBackground(); };
    script.onerror = failed;
    document.body.appendChild(script);
  }
  window.addEventListener('online', function() { if (mediaState === 'none') loadMedia(); });

  // What the title does not show comes in small packages of their own (web/tools/packages.js
  // names them after the file they hold). The game asks for one when it finds a file missing.
  // The page downloads a package's data itself, one download at a time per package, and hands
  // it to the package's loader (emcc's, through getPreloadedPackage); a failed download is
  // tried again, and the game hears of each arrival.
  var packages = {};  // name -> 'loading' | 'done'
  var failedAt = {};  // name -> time of its last failed download
  var buffers = {};   // name -> downloaded data its loader has not taken yet
  var wanted = {};    // the packages the game asked for
  var booting = true;
  var preloaded = [];
  var bootNeeds = [];
  var bootKey = 'tilerise-boot-packages';
  function packageOf(resource) {
    if (!/^(Table\/Message_|Fonts\/NotoSans(JP|KR|SC|TC|Thai)-|UI Textures\/(thumb|panorama)|UI Building_Silhouettes)/.test(resource))
      return null;
    return 'lazy-' + resource.replace(/\.(ttf|otf|png|json)$/, '').replace(/[^A-Za-z0-9_-]/g, '-');
  }
  var retries = {};   // name -> the timer of its next try
  // What the game asked for is tried again by itself, 5 s after a failure: the game may not
  // ask twice.
  function retryLater(name) {
    if (!wanted[name] || retries[name]) return;
    var wait = Math.max(0, failedAt[name] + 5000 - Date.now());
    retries[name] = setTimeout(function() {
      delete retries[name];
      loadPackage(name);
    }, wait);
  }
  function loadPackage(name, done) {
    if (packages[name]) return;
    // A game asking every frame for a package the server refuses waits a little between tries.
    if (failedAt[name] && Date.now() - failedAt[name] < 5000) return retryLater(name);
    packages[name] = 'loading';
    var failed = function() {
      delete packages[name];
      failedAt[name] = Date.now();
      retryLater(name);
      if (done) done();
      loadBackground();
    };
    fetch(name + '.data').then(function(response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function(data) {
      buffers[name + '.data'] = data;
      var script = document.createElement('script');
      script.src = name + '.js';
      // Before the start the loader's files join the start; after it they are made at once.
      script.onload = function() {
        packages[name] = 'done';
        var Module = window.Module;
        if (Module['calledRun']) Module['ccall']('web_package_arrived', null, [], []);
        if (done) done();
        loadBackground();
      };
      script.onerror = function() {
        delete buffers[name + '.data'];
        failed();
      };
      document.body.appendChild(script);
    }).catch(failed);
  }
  window.addEventListener('online', function() {
    Object.keys(wanted).forEach(function(name) { if (!packages[name]) loadPackage(name); });
  });
  function need(resource) {
    var name = packageOf(resource);
    if (!name) return;
    wanted[name] = true;
    if (booting && bootNeeds.indexOf(name) < 0) bootNeeds.push(name);
    loadPackage(name);
  }
  // The first start's packages: the language the game will pick from the browser's, with
  // its faces. Later starts take what the last one needed before its title.
  function bootPackages() {
    try {
      var kept = JSON.parse(localStorage.getItem(bootKey) || 'null');
      if (Array.isArray(kept)) return kept.filter(function(n) { return /^lazy-[\w-]+$/.test(n); });
    } catch (e) {}
    var tables = {ko: ['Kor', 'KR'], en: ['Eng'], ja: ['Jpn', 'JP'], ru: ['ru'], fr: ['fr-FR'],
                  es: ['es-ES'], pt: ['pt-PT'], de: ['de'], th: ['th', 'Thai'], vi: ['vi'],
                  id: ['id'], it: ['it'], tr: ['turk']};
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || 'en'];
    var pick = tables.en;
    for (var i = 0; i < list.length; ++i) {
      var tag = String(list[i]).toLowerCase(), base = tag.split('-')[0];
      if (base === 'zh') {
        pick = /-(tw|hk|mo|hant)/.test(tag) ? ['zh-TW', 'TC'] : ['zh-CN', 'SC'];
        break;
      }
      if (tables[base]) { pick = tables[base]; break; }
    }
    var names = ['lazy-Table-Message_' + pick[0]];
    if (pick[1]) names.push('lazy-Fonts-NotoSans' + pick[1] + '-Regular');
    return names;
  }
  function rememberBoot() {
    booting = false;
    // A language picked since: the last start's table and faces give way to the new ones.
    var hasTable = bootNeeds.some(function(n) { return /^lazy-Table-/.test(n); });
    var keep = hasTable ? bootNeeds : preloaded.concat(bootNeeds);
    try { localStorage.setItem(bootKey, JSON.stringify(keep)); } catch (e) {}
  }
  // Once the title is up, the other packages come one after another, so a language switch
  // rarely waits for its table.
  var background = null;
  function loadBackground() {
    if (background === null || mediaState === 'loading') return;
    for (var i = 0; i < background.length; ++i) {
      if (packages[background[i]] === 'loading') return;
      if (!packages[background[i]] && !failedAt[background[i]]) {
        loadPackage(background[i]);
        return;
      }
    }
  }
  function startBackground() {
    fetch('lazy.json').then(function(r) { return r.json(); }).then(function(names) {
      background = Array.isArray(names) ? names : [];
      loadBackground();
    }).catch(function() {});
  }

  function start() {
    var Module = window.Module = {
      canvas: canvas,
      print: function(text) { console.log(text); },
      printErr: function(text) { console.warn(text); },
      setStatus: function() {},
      monitorRunDependencies: function() {},
      tileriseNotice: say,
      onAbort: function(what) {
        stopLoading();
        say('Tile Rise stopped with an error. Reload the page to play again.');
      }
    };
    Module['canvas'] = canvas;
    Module['tileriseNotice'] = say;
    preloaded = bootPackages();
    Module['tileriseNeed'] = need;
    Module['getPreloadedPackage'] = function(file) {
      var data = buffers[file];
      delete buffers[file];
      return data || null;
    };
    // The start waits for its packages (each one landed or failed), never longer.
    var bootLeft = preloaded.length, holding = false;
    var bootDone = function() {
      if (--bootLeft === 0 && holding) window.Module['removeRunDependency']('tilerise-boot');
    };
    Module['preRun'] = [function() {
      if (bootLeft > 0) {
        holding = true;
        window.Module['addRunDependency']('tilerise-boot');
      }
    }];
    Module['onRuntimeInitialized'] = function() {
      stopLoading();
      requestAnimationFrame(function() {
        requestAnimationFrame(function() {
          rememberBoot();
          setTimeout(loadMedia, 0);
          setTimeout(registerWorker, 0);
          setTimeout(startBackground, 0);
        });
      });
    };
    Module['onAbort'] = Module.onAbort;
    Module['print'] = Module.print;
    Module['printErr'] = Module.printErr;
    // The package's progress, as emcc's loader reports it.
    Module['setStatus'] = function(text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * m[1] / m[2]) + '%';
    };
    // The running game's read-only answers (see WebInspect.h), for tests and measurements.
    window['tileriseInspect'] = function(line) {
      if (!Module['calledRun']) return {error: 'the game is not running'};
      return JSON.parse(Module['ccall']('tilerise_inspect', 'string', ['string'], [line]));
    };
    // The title's language comes with the title.
    preloaded.forEach(function(name) { loadPackage(name, bootDone); });
    var script = document.createElement('script');
    script.src = 'tilerise.js';
    script.onerror = function() {
      stopLoading();
      say('Tile Rise could not be loaded. Check the connection and reload.');
    };
    document.body.appendChild(script);
  }

  // One tab plays at a time, so that two never write over each other's progress.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('tilerise-game', {ifAvailable: true}, function(lock) {
      if (!lock) {
        stopLoading();
        say('Tile Rise is already open in another tab. Close it there to play here.');
        return undefined;
      }
      start();
      // Held for as long as this page lives.
      return new Promise(function() {});
    });
  } else {
    start();
  }
})();
