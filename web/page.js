// Page-side functions the game calls.
mergeInto(LibraryManager.library, {
  // The saves folder (IndexedDB, mounted by index.html) is copied out after every save. A sync
  // asked for while one runs is done once that one ends, so none overlaps and the last is kept.
  ty_persist_files__deps: ['$FS'],
  ty_persist_files: function() {
    if (!Module.tySaves) return;  // not mounted (node runs)
    const s = Module.tySaves;
    if (s.syncing) { s.again = true; return; }
    s.syncing = true;
    FS.syncfs(false, function(error) {
      s.syncing = false;
      s.synced++;
      if (error) console.warn('truckyard: saving to IndexedDB failed: ' + error);
      if (s.again) { s.again = false; _ty_persist_files(); }
    });
  },
});
