// The page around the game: it loads the game's compressed files, keeps the
// saves in the browser's IndexedDB, lets one tab play at a time, and offers
// touch keys, full screen, word lists and the saves' export.
'use strict';

(() => {
  // Where the game keeps its saves: an installed game's folder on Linux.
  const SAVES = '/home/web_user/.local/share/yojishot';
  const LISTS = SAVES + '/lists';
  const EXPORT_KIND = 'yojishot-data';
  const LARGEST_IMPORT = 64 * 1024 * 1024;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  let gameRunning = false;

  function say(text) {
    $('status').textContent = text;
  }

  // --- Loading: the package and the program come gzip-compressed, as a
  // school's server may not compress them itself. ---

  async function fetchUnpacked(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status);
    const unpacked = response.body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(unpacked).arrayBuffer();
  }

  // --- Storage ---

  function syncSaves(fromBrowser) {
    return new Promise((resolve) => {
      FS.syncfs(fromBrowser, (err) => resolve(err ? describeError(err) : ''));
    });
  }

  function describeError(err) {
    if (!err) return '';
    if (err.name) return err.name + (err.message ? ': ' + err.message : '');
    return String(err.message || err.errno || err);
  }

  function mountSaves() {
    FS.mkdirTree(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    Module.addRunDependency('saves');
    syncSaves(true).then((why) => {
      if (why) say('保存したデータを読めませんでした（' + why + '）');
      showLists();
      Module.removeRunDependency('saves');
    });
  }

  // Every file under the save folder, by its path inside it.
  function savedFiles(folder = SAVES, prefix = '') {
    const files = {};
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) Object.assign(files, savedFiles(path, prefix + name + '/'));
      else if (FS.isFile(mode)) files[prefix + name] = FS.readFile(path);
    }
    return files;
  }

  // --- One tab at a time ---

  function takeLock() {
    return new Promise((resolve) => {
      if (!navigator.locks) return resolve(true);
      navigator.locks.request('yojishot-game', { ifAvailable: true }, (lock) => {
        resolve(Boolean(lock));
        // Held until the page closes.
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  }

  // --- F11 is the browser's full screen: SDL would take every key from the
  // browser, and the game leaves F11 alone where the page scales it. ---

  for (const kind of ['keydown', 'keyup']) {
    window.addEventListener(kind, (event) => {
      if (event.key === 'F11') event.stopImmediatePropagation();
    }, true);
  }

  // --- The start: browsers play sound only after a tap, a click or a key.
  // That first one only starts; the game never sees it. ---

  function dismissStart(event) {
    if ($('start').hidden) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    $('start').hidden = true;
    canvas.focus();
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }

  for (const kind of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'touchstart', 'touchend']) {
    $('start').addEventListener(kind, dismissStart, true);
  }
  window.addEventListener('keydown', dismissStart, true);

  // --- Touch keys: the keys the screen shown takes. ---

  const KEYS = {
    13: { label: 'Enter', key: 'Enter', code: 'Enter' },
    89: { label: 'Y', key: 'y', code: 'KeyY' },
    78: { label: 'N', key: 'n', code: 'KeyN' },
    67: { label: 'C', key: 'c', code: 'KeyC' },
    16: { label: 'Shift', key: 'Shift', code: 'ShiftLeft' },
    27: { label: 'Esc', key: 'Escape', code: 'Escape' },
    32: { label: 'Space', key: ' ', code: 'Space' },
    90: { label: 'Z', key: 'z', code: 'KeyZ' },
    82: { label: 'R', key: 'r', code: 'KeyR' },
    76: { label: 'L', key: 'l', code: 'KeyL' },
    77: { label: 'M', key: 'm', code: 'KeyM' },
    9: { label: 'Tab', key: 'Tab', code: 'Tab' },
    38: { label: '↑', key: 'ArrowUp', code: 'ArrowUp' },
    40: { label: '↓', key: 'ArrowDown', code: 'ArrowDown' },
    33: { label: 'PgUp', key: 'PageUp', code: 'PageUp' },
    34: { label: 'PgDn', key: 'PageDown', code: 'PageDown' },
  };
  let shownKeys = '';
  let touchUsed = false;

  function sendKey(keyCode, type) {
    const k = KEYS[keyCode];
    window.dispatchEvent(new KeyboardEvent(type, { key: k.key, code: k.code, keyCode, which: keyCode, bubbles: true }));
  }

  // Every frame of the browser: the touch keys of the screen shown, and a
  // note while closing the page would lose solved words.
  function showKeys() {
    $('leave-note').hidden = !(gameRunning && Module._yojishot_page_state() & 2);
    const keys = gameRunning && touchUsed ? UTF8ToString(Module._yojishot_screen_keys()) : '';
    if (keys !== shownKeys) {
      shownKeys = keys;
      const box = $('keys');
      box.replaceChildren();
      for (const code of keys ? keys.split(',').map(Number) : []) {
        if (!KEYS[code]) continue;
        const button = document.createElement('button');
        button.textContent = KEYS[code].label;
        button.dataset.key = KEYS[code].label;
        button.addEventListener('pointerdown', (e) => {
          e.preventDefault();
          sendKey(code, 'keydown');
        });
        button.addEventListener('pointerup', (e) => {
          e.preventDefault();
          sendKey(code, 'keyup');
        });
        box.append(button);
      }
      placeKeys();
    }
    if (gameRunning) requestAnimationFrame(showKeys);
  }

  // Beside the picture where the window has room, over its edge where not.
  function placeKeys() {
    const box = $('keys');
    const room = window.innerWidth - $('picture').getBoundingClientRect().width;
    box.classList.toggle('over-edge', room < 90);
  }
  window.addEventListener('resize', placeKeys);
  window.addEventListener('touchstart', () => {
    touchUsed = true;
  }, { passive: true, capture: true });

  // --- Leaving: the game cannot ask its save question as the tab closes. ---

  window.addEventListener('beforeunload', (event) => {
    if (!gameRunning || !(Module._yojishot_page_state() & 2)) return;
    event.preventDefault();
    event.returnValue = '保存していないゲームは失われます。';
  });

  // --- Full screen ---

  $('fullscreen').addEventListener('click', () => {
    const stage = $('stage');
    const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (request) request.call(stage).catch(() => say('全画面にできませんでした'));
    canvas.focus();
  });

  // --- Word lists ---

  function listNames() {
    try {
      return FS.readdir(LISTS).filter((n) => /\.(tsv|csv)$/i.test(n)).sort();
    } catch (e) {
      return [];
    }
  }

  function showLists() {
    const names = listNames();
    $('lists-box').hidden = names.length === 0;
    $('lists').replaceChildren(...names.map((name) => {
      const item = document.createElement('li');
      item.textContent = name;
      const remove = document.createElement('button');
      remove.textContent = '削除';
      remove.addEventListener('click', () => removeList(name));
      item.append(remove);
      return item;
    }));
  }

  // A list is read when the game starts: on the title the game starts again
  // at once; during a game the change waits for the next visit.
  function restartOnTitle(done) {
    if (gameRunning && Module._yojishot_page_state() === 1) location.reload();
    else say(done + '次にページを開いたときから使えます。');
  }

  async function addList(file) {
    if (!canWrite()) return;
    const name = file.name.replace(/[\\/]/g, '_');
    if (!/\.(tsv|csv)$/i.test(name)) return say('単語リストは .tsv か .csv のファイルです');
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.mkdirTree(LISTS);
    FS.writeFile(LISTS + '/' + name, bytes);
    const why = await syncSaves(false);
    if (why) return say('単語リストを保存できませんでした（' + why + '）');
    showLists();
    restartOnTitle('「' + name + '」を追加しました。');
  }

  async function removeList(name) {
    if (!canWrite() || !confirm('「' + name + '」を削除しますか？')) return;
    FS.unlink(LISTS + '/' + name);
    const why = await syncSaves(false);
    if (why) return say('削除を保存できませんでした（' + why + '）');
    showLists();
    restartOnTitle('「' + name + '」を削除しました。');
  }

  $('add-list').addEventListener('click', () => $('list-file').click());
  $('list-file').addEventListener('change', (e) => {
    if (e.target.files[0]) addList(e.target.files[0]);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files[0]) addList(e.dataTransfer.files[0]);
  });

  // --- Export and import of every saved file, as one JSON file ---

  function base64Of(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  $('export').addEventListener('click', () => {
    const files = {};
    for (const [path, bytes] of Object.entries(savedFiles())) files[path] = base64Of(bytes);
    const text = JSON.stringify({ kind: EXPORT_KIND, version: 1, files });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const day = new Date().toISOString().slice(0, 10);
    link.download = 'yojishot-data-' + day + '.json';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    say('データを書き出しました（' + Object.keys(files).length + 'ファイル）');
  });

  // A safe relative path inside the save folder: no '..', no absolute path.
  function safePath(path) {
    return typeof path === 'string' && path.length > 0 && path.length < 256 && !path.startsWith('/') &&
      path.split('/').every((part) => part && part !== '.' && part !== '..');
  }

  // The export's own form; each saved file inside is checked by the game when
  // it reads it, as any saved file is.
  function readExport(text) {
    const data = JSON.parse(text);
    if (!data || data.kind !== EXPORT_KIND || data.version !== 1 || typeof data.files !== 'object') {
      throw new Error('四字熟語砲のデータではありません');
    }
    const files = {};
    for (const [path, base64] of Object.entries(data.files)) {
      if (!safePath(path) || typeof base64 !== 'string') throw new Error('ファイル名が正しくありません：' + path);
      files[path] = bytesOf(base64);
    }
    return files;
  }

  function clearFolder(folder) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) {
        clearFolder(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    }
  }

  async function importData(file) {
    if (!canWrite()) return;
    if (file.size > LARGEST_IMPORT) return say('ファイルが大きすぎます');
    let files;
    try {
      files = readExport(await file.text());
    } catch (e) {
      return say('読み込めませんでした（' + e.message + '）');
    }
    if (!confirm('いまのデータを、このファイルのデータで置き換えますか？')) return;
    clearFolder(SAVES);
    for (const [path, bytes] of Object.entries(files)) {
      const slash = path.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(SAVES + '/' + path.slice(0, slash));
      FS.writeFile(SAVES + '/' + path, bytes);
    }
    const why = await syncSaves(false);
    if (why) return say('データを保存できませんでした（' + why + '）');
    // The game reads its files again from the start.
    location.reload();
  }

  $('import').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', (e) => {
    if (e.target.files[0]) importData(e.target.files[0]);
    e.target.value = '';
  });

  let ownsGame = false;
  function canWrite() {
    if (!ownsGame) say('別のタブで遊んでいるので、このタブでは保存しません');
    return ownsGame;
  }

  // --- The game ---

  function ended(status) {
    gameRunning = false;
    shownKeys = '';
    $('keys').replaceChildren();
    $('leave-note').hidden = true;
    if (document.fullscreenElement) document.exitFullscreen();
    $('ended').hidden = false;
    if (status !== 0) say('ゲームはエラーで終了しました（' + status + '）');
  }

  $('again').addEventListener('click', () => location.reload());

  async function start() {
    ownsGame = await takeLock();
    if (!ownsGame) {
      $('loading').hidden = true;
      $('start').hidden = true;
      $('busy').hidden = false;
      return;
    }
    const [data, wasm] = await Promise.all([fetchUnpacked('yojishot.data.gz'), fetchUnpacked('yojishot.wasm.gz')]);
    window.Module = {
      canvas,
      // A measurement may set the game's environment (YOJISHOT_TIMING_LOG).
      preRun: [mountSaves, () => Object.assign(ENV, window.yojishotEnvironment || {})],
      getPreloadedPackage: () => data,
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(wasm, imports).then((made) => done(made.instance));
        return {};
      },
      // The game waits for this before it reports a save done.
      storeChanges: () => syncSaves(false),
      onRuntimeInitialized: () => {
        gameRunning = true;
        $('loading').hidden = true;
        requestAnimationFrame(showKeys);
      },
      onExit: ended,
      onAbort: () => ended(-1),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'yojishot.js?v=' + document.querySelector('script[src^="page.js"]').src.split('v=')[1];
    document.body.append(script);
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  start().catch((e) => {
    $('loading').textContent = '読み込めませんでした（' + e.message + '）';
  });
})();
