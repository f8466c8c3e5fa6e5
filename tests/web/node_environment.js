// Linked before the test programs of the web build (--pre-js), so that they
// run under node as they run on Linux.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Node's environment, as a program started from a shell sees its own:
  // Emscripten gives a program a made-up one otherwise, and GoogleTest's
  // shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) and the tests' settings
  // (YOJISHOT_RANDOM_FRAMES) arrive through it.
  Object.assign(ENV, process.env);
  // The standard streams are made after this, before main.
  addOnInit(sharedStandardStreams);
});

// dup() and dup2() of the standard streams, for GoogleTest's capture of
// standard error. Emscripten's dup opens the stream's path again: the
// standard streams have none, so a copy of one shares node's own, which
// closing the copy leaves open; and a file is opened again without being
// made anew.
function sharedStandardStreams() {
  var O_CREAT = 64, O_EXCL = 128, O_TRUNC = 512;
  var standard = {};
  [0, 1, 2].forEach(function (fd) {
    var stream = FS.streams[fd];
    stream.path = '<standard stream ' + fd + '>';
    standard[stream.path] = stream;
  });
  var open = FS.open, close = FS.close;
  FS.open = function (path, flags, mode, fdStart) {
    var original = standard[path];
    if (!original) return open.apply(FS, arguments);
    var copy = Object.assign({}, original);
    copy.fd = fdStart != null ? fdStart : FS.nextfd();
    FS.streams[copy.fd] = copy;
    return copy;
  };
  FS.close = function (stream) {
    if (standard[stream.path]) return FS.closeStream(stream.fd);
    return close.apply(FS, arguments);
  };
  SYSCALLS.doDup = function (path, flags, suggestFD) {
    var suggest = FS.getStream(suggestFD);
    if (suggest) FS.close(suggest);
    return FS.open(path, flags & ~(O_CREAT | O_EXCL | O_TRUNC), 0, suggestFD, suggestFD).fd;
  };
}
