// Page-side functions the game calls (vibration, orientation, the save's sync).
mergeInto(LibraryManager.library, {
});
