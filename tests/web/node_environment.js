// Linked before the test programs of the web build (--pre-js): they see
// node's environment as a program started from a shell sees its own.
// Emscripten gives a program a made-up one otherwise, and GoogleTest's
// shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) and the tests' settings
// (YOJISHOT_RANDOM_FRAMES) arrive through it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
