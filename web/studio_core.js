// The studio's core in the browser (and in node, for its tests): the WebAssembly module of
// authoring/wasm/studio_core.h, with the calls that carry strings and bytes into it.
//
//   StudioCore.load(bytes)          the module, instantiated (a promise of a core)
//   core.call(name, ...args)        calls studio_<name>; a string (as UTF-8) or bytes become
//                                   (address, size) in the module, a number stays as it is
//   core.output(), .text(), .json() the output buffer as bytes, UTF-8 text or parsed JSON
const StudioCore = (function () {
  'use strict';

  const toUtf8 = new TextEncoder();
  const fromUtf8 = new TextDecoder();

  function load(bytes) {
    let exports = null;
    const words = (at, n) => new Uint32Array(exports.memory.buffer, at, n);
    // The standalone module asks for a few system calls that it never needs here; none of them
    // may reach anything outside the page.
    const wasi = new Proxy({
      proc_exit: (code) => { throw new Error('exit ' + code); },
      environ_sizes_get: (count, size) => { words(count, 1)[0] = 0; words(size, 1)[0] = 0; return 0; },
      environ_get: () => 0,
    }, { get: (stubs, name) => stubs[name] || (() => 52) });  // 52: not supported
    const imports = { env: { emscripten_notify_memory_growth: () => {} }, wasi_snapshot_preview1: wasi };
    return WebAssembly.instantiate(bytes, imports).then(({ instance }) => {
      exports = instance.exports;
      if (exports._initialize) exports._initialize();
      const memory = () => new Uint8Array(exports.memory.buffer);
      const core = {
        call(name, ...args) {
          const blocks = [];
          const flat = [];
          for (const a of args) {
            if (typeof a === 'number') { flat.push(a); continue; }
            const data = typeof a === 'string' ? toUtf8.encode(a) : a;
            const at = exports.studio_alloc(data.length);
            memory().set(data, at);
            blocks.push(at);
            flat.push(at, data.length);
          }
          try { return exports['studio_' + name](...flat); } finally { blocks.forEach((at) => exports.studio_free(at)); }
        },
        output() {
          const at = exports.studio_output();
          return memory().slice(at, at + exports.studio_output_size());
        },
        text() { return fromUtf8.decode(core.output()); },
        json() { return JSON.parse(core.text()); },
      };
      return core;
    });
  }

  return { load };
})();
if (typeof module !== 'undefined') module.exports = StudioCore;
