// The studio's undo and redo. The draft is the files of a quiz folder in the studio's core, so a
// step is those files as they stood after an edit: quiz.toml's bytes, and the media files by
// reference. Media bytes never change under their name (the page gives new bytes a new name, and
// opening a quiz replaces every file), so an edit of a field shares them with the step before and
// copies only quiz.toml. Going back puts exactly those files into the core again: a source written
// by hand comes back with its comments and layout, as it was opened.
//
//   const history = StudioHistory.create(core)
//   history.reset(name[, files])     forgets every step; the draft now is the first one (files:
//                                    what was just put into the core, to share those bytes)
//   history.record(kind, key, name)  after an edit: kind 'field' (only quiz.toml changed; edits of
//                                    one key in a row within a moment make one step, as typing a
//                                    word does), 'source' (only quiz.toml changed, a step of its
//                                    own) or 'files' (media or the whole draft may have)
//   history.undo(), history.redo()   [the step to go to, the step left] (for StudioHistory.put),
//                                    or null
//   history.canUndo(), canRedo(), current()
//   StudioHistory.put(core, step[, leaving])  makes the core's draft the step's files (leaving:
//                                    the step the core holds now, whose files it keeps)
//
// A step is { files: Map name -> Uint8Array, name } (name: the page's "Nom des fichiers").
const StudioHistory = (function () {
  'use strict';

  const SOURCE = 'quiz.toml';
  const LIMIT = 300;       // steps kept; the oldest go first
  const TOGETHER_MS = 1500;

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The core's files now. With media false only quiz.toml is read, the rest taken from before.
  function read(core, before, media) {
    const files = new Map();
    if (media || !before) {
      core.call('files');
      for (const { name } of core.json()) {
        if (core.call('file_get', name) !== 0) continue;
        const bytes = core.output();
        const held = before && before.files.get(name);
        files.set(name, held && same(held, bytes) ? held : bytes);
      }
      return files;
    }
    for (const [name, bytes] of before.files) if (name !== SOURCE) files.set(name, bytes);
    if (core.call('file_get', SOURCE) === 0) {
      const bytes = core.output();
      const held = before.files.get(SOURCE);
      files.set(SOURCE, held && same(held, bytes) ? held : bytes);
    }
    return files;
  }

  // Only the files that differ from the step the draft is leaving are put again: the core checks
  // a picture anew when its file is put, and a large quiz has many.
  function put(core, step, leaving) {
    core.call('files');
    const held = new Map(core.json().map((f) => [f.name, f.size]));
    for (const name of held.keys()) if (!step.files.has(name)) core.call('file_remove', name);
    for (const [name, bytes] of step.files) {
      const same = leaving && leaving.files.get(name) === bytes && held.get(name) === bytes.length;
      if (!same) core.call('file_put', name, bytes);
    }
  }

  function create(core) {
    let steps = [];
    let at = -1;        // the step the draft is at
    let last = null;    // { key, time } of the edit that made steps[at], while typing may join it

    return {
      reset(name, files) {
        steps = [{ files: files || read(core, null, true), name }];
        at = 0;
        last = null;
      },
      record(kind, key, name) {
        const before = steps[at];
        const step = { files: read(core, before, kind === 'files'), name };
        const now = Date.now();
        const joins = kind === 'field' && last && last.key === key && now - last.time < TOGETHER_MS && at === steps.length - 1;
        steps.length = at + 1;  // a new edit ends what could be redone
        if (joins) steps[at] = step;
        else {
          steps.push(step);
          if (steps.length > LIMIT) steps.shift();
          at = steps.length - 1;
        }
        last = kind === 'field' ? { key, time: now } : null;
      },
      undo() {
        if (at <= 0) return null;
        last = null;
        return [steps[--at], steps[at + 1]];
      },
      redo() {
        if (at >= steps.length - 1) return null;
        last = null;
        return [steps[++at], steps[at - 1]];
      },
      canUndo() { return at > 0; },
      canRedo() { return at < steps.length - 1; },
      current() { return steps[at]; },
    };
  }

  return { create, put };
})();
if (typeof module !== 'undefined') module.exports = StudioHistory;
