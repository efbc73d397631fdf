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
    script.onload = function() { mediaState = 'done'; };
    script.onerror = failed;
    document.body.appendChild(script);
  }
  window.addEventListener('online', function() { if (mediaState === 'none') loadMedia(); });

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
    Module['onRuntimeInitialized'] = function() {
      stopLoading();
      requestAnimationFrame(function() {
        setTimeout(loadMedia, 0);
        setTimeout(registerWorker, 0);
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
