// The studio's autosave: after every edit the draft (a step of StudioHistory: its files and the
// page's file name) goes into the browser's IndexedDB, and the next visit starts from it. Files are
// kept one per record of their own, so that a media file is written once, when it first appears,
// and an edit writes only the new quiz.toml and the list of files. One write runs at a time; edits
// made meanwhile are written, the latest only, when it ends.
//
// Each tab keeps its own draft, under an id that the tab's sessionStorage holds across reloads:
// two tabs of the studio (all file:// pages share one storage) never write over each other, and
// a reload gives each its own draft back. A new tab starts from the draft written last. The few
// most recent drafts are kept, with the files that they name.
//
// It also knows whether there is work that the author has not downloaded (a saved .zip or an
// exported quiz) since the last edit, and has the browser ask before such a tab closes.
//
//   const autosave = StudioAutosave.create({ stopped(reason), saved() })
//                             saved: the storage holds the latest step, and no write waits
//   autosave.restore()        a promise of the stored { files, name, time } or null; a browser
//                             that refuses storage, or does not answer, calls
//                             stopped('unavailable') and gives null
//   autosave.changed(step)    after an edit: the draft is unsaved, and written
//   autosave.exported(step)   after a download of the draft: nothing is unsaved
//   autosave.unsaved()
// stopped('full') comes when a write finds the storage full, stopped('failed') when it fails
// otherwise: autosave ends there, and the draft stays in the page.
const StudioAutosave = (function () {
  'use strict';

  const DATABASE = 'zibel-studio';
  const DRAFT = 'draft';  // by tab: { names: [[file name, key in FILES]], name, unsaved, time }
  const FILES = 'files';  // the files' bytes by key
  const TAB = 'zibel-studio-draft';  // the tab's draft id, in sessionStorage
  const KEPT = 5;                    // drafts kept, this tab's and the latest of others

  function newId() { return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10); }

  function tabId() {
    try {
      const held = sessionStorage.getItem(TAB);
      if (held) return { id: held, own: true };
      const id = newId();
      sessionStorage.setItem(TAB, id);
      return { id, own: false };
    } catch (err) {
      return { id: newId(), own: false };  // no sessionStorage: a draft of this page only
    }
  }

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  // A browser that does not answer within a few seconds counts as one without storage: the
  // studio starts without the stored draft rather than never.
  const OPEN_MS = 3000;

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const r = indexedDB.open(DATABASE, 1);
      let late = false;
      const timer = setTimeout(() => { late = true; reject(new Error('no answer')); }, OPEN_MS);
      r.onupgradeneeded = () => {
        r.result.createObjectStore(DRAFT);
        r.result.createObjectStore(FILES);
      };
      r.onsuccess = () => {
        clearTimeout(timer);
        if (late) r.result.close(); else resolve(r.result);
      };
      r.onerror = () => { clearTimeout(timer); reject(r.error); };
    });
  }

  function create(events) {
    let database = null;
    let stopped = false;
    let unsaved = false;
    let writing = false;
    let waiting = null;          // the step to write when the running write ends
    const keys = new WeakMap();  // bytes -> their key in FILES
    let nextKey = 0;
    const tab = tabId();

    function stop(reason) {
      if (stopped) return;
      stopped = true;
      waiting = null;
      events.stopped(reason);
    }

    function keyOf(bytes) {
      let key = keys.get(bytes);
      if (key === undefined) {
        key = Date.now().toString(36) + '-' + (nextKey++);
        keys.set(bytes, key);
      }
      return key;
    }

    // One transaction: the tab's draft record, the files that FILES lacks (another tab may have
    // let go of one this tab wrote), then the drafts past the few kept and the files no draft
    // kept names.
    function write(step) {
      return new Promise((resolve, reject) => {
        const names = [];
        for (const [name, bytes] of step.files) names.push([name, keyOf(bytes)]);
        const t = database.transaction([DRAFT, FILES], 'readwrite');
        let failure = null;
        const attempt = (work) => {
          try { work(); } catch (err) {
            failure = failure || err;
            try { t.abort(); } catch (ignored) { /* already over */ }
          }
        };
        t.oncomplete = () => resolve();
        t.onabort = () => reject(failure || t.error || new Error('aborted'));
        const files = t.objectStore(FILES);
        const drafts = t.objectStore(DRAFT);
        attempt(() => {
          drafts.put({ names, name: step.name, unsaved, time: Date.now() }, tab.id);
          for (const [, bytes] of step.files) {
            const key = keys.get(bytes);
            files.count(key).onsuccess = (e) => { if (e.target.result === 0) attempt(() => files.put(bytes, key)); };
          }
          const ids = drafts.getAllKeys();
          const records = drafts.getAll();
          records.onsuccess = () => attempt(() => {
            const all = ids.result.map((id, i) => ({ id, record: records.result[i] }))
              .filter((d) => d.id !== tab.id).sort((a, b) => b.record.time - a.record.time);
            const used = new Set(names.map((n) => n[1]));
            all.forEach((d, i) => {
              if (i < KEPT - 1) d.record.names.forEach((n) => used.add(n[1]));
              else drafts.delete(d.id);
            });
            files.getAllKeys().onsuccess = (e) => attempt(() => {
              for (const key of e.target.result) if (!used.has(key)) files.delete(key);
            });
          });
        });
      });
    }

    function schedule(step) {
      if (stopped || !database) return;
      if (writing) { waiting = step; return; }
      writing = true;
      write(step).then(() => {
        writing = false;
        if (waiting) { const next = waiting; waiting = null; schedule(next); } else events.saved();
      }, (err) => {
        writing = false;
        stop(err && err.name === 'QuotaExceededError' ? 'full' : 'failed');
      });
    }

    window.addEventListener('beforeunload', (e) => {
      if (!unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });

    return {
      restore() {
        let opened;
        try { opened = openDatabase(); } catch (err) { opened = Promise.reject(err); }
        return opened.then((db) => {
          database = db;
          db.onversionchange = () => { db.close(); database = null; };
          const t = db.transaction([DRAFT, FILES], 'readonly');
          const drafts = t.objectStore(DRAFT);
          return Promise.all([request(drafts.getAllKeys()), request(drafts.getAll())]).then(([ids, all]) => {
            // The tab's own draft after a reload; in a new tab, the draft written last.
            const own = ids.indexOf(tab.id);
            const record = tab.own && own >= 0 ? all[own]
              : all.reduce((latest, r) => (!latest || r.time > latest.time ? r : latest), null);
            if (!record) return null;
            return Promise.all(record.names.map(([, key]) => request(t.objectStore(FILES).get(key)))).then((held) => {
              if (held.some((b) => !(b instanceof Uint8Array))) return null;
              const files = new Map();
              record.names.forEach(([name, key], i) => {
                files.set(name, held[i]);
                keys.set(held[i], key);
              });
              unsaved = record.unsaved;
              return { files, name: record.name, time: record.time };
            });
          });
        }, (err) => {
          stop(err && err.name === 'QuotaExceededError' ? 'full' : 'unavailable');
          return null;
        }).catch(() => null);  // a record that does not read is no draft
      },
      changed(step) {
        unsaved = true;
        schedule(step);
      },
      exported(step) {
        unsaved = false;
        schedule(step);
      },
      unsaved() { return unsaved; },
    };
  }

  return { create };
})();
