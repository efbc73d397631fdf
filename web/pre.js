// Runs inside the game's module before main: the data folder on IndexedDB, read in first.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mkdir('/unsaved');
  var failed = function(why) {
    Module['tileriseStorage'] = 'failed: ' + why;
    if (typeof console !== 'undefined') console.warn('storage: ' + why);
  };
  // A browser that denies storage may throw at the mere mention of it.
  var available = false;
  try {
    available = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (e) {
    failed('IndexedDB refused: ' + e);
    return;
  }
  if (!available) {
    failed('no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    failed(String(e));
    return;
  }
  addRunDependency('tilerise-data');
  FS.syncfs(true, function(error) {
    if (error) failed(String(error && (error.message || error.name) || error));
    else Module['tileriseStorage'] = 'ok';
    removeRunDependency('tilerise-data');
  });
});
