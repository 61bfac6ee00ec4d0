// Helpers of emscripten's own library that SDL's audio in the page calls from its inline script;
// named as dependencies of a call the engine makes, so the link keeps them.
mergeInto(LibraryManager.library, {
  sr_web_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  sr_web_library_deps: function() {},
});
