// Generated (accepted, typed) pairs for comparing the page's judge with `zibel judge --batch`:
// every verdict, code page 1252 accents, empty texts and texts of the 259-byte limit. The same
// seed gives the same pairs.
'use strict';

// Letters, separators and code page 1252 characters beyond ASCII (accents, the 0x80-0x9F block,
// the signs that the upper-case fold treats numerically). No tab, quote or backslash: the batch
// splits at a tab, and the pairs also go into TOML sources.
const ALPHABET = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  \'-!' +
  'éèêëàâäçôöûüùïîÉÈÊÀÇÔÛÏœŒšŠžŽ€ÿß÷×ñÑ';
const MAX = 259;

function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function makePairs(count, seed = 13) {
  const rnd = random(seed);
  const int = (n) => Math.floor(rnd() * n);
  const char = () => ALPHABET[int(ALPHABET.length)];
  const word = (n) => Array.from({ length: n }, char).join('');
  const cut = (t) => [...t].slice(0, MAX).join('');
  const swapCase = (t) => [...t].map((c) => (rnd() < 0.5 ? c.toUpperCase() : c.toLowerCase())).join('')
    .replace(/[^\x00-\xFF€ŒœŠšŽžŸ]/g, 'x');
  const edit = (t) => {
    const chars = [...t];
    const at = int(chars.length + 1);
    switch (int(3)) {
      case 0: chars.splice(at, 0, char()); break;
      case 1: chars.splice(at, 1); break;
      default: chars.splice(at, 1, char());
    }
    return chars.join('');
  };
  const shuffle = (t) => {
    const chars = [...t];
    for (let i = chars.length - 1; i > 0; --i) { const j = int(i + 1); [chars[i], chars[j]] = [chars[j], chars[i]]; }
    return chars.join('');
  };
  const pairs = [];
  while (pairs.length < count) {
    const lengths = [int(4) + 1, int(12) + 4, int(30) + 10, MAX];
    const accepted = rnd() < 0.05 ? '' : word(lengths[rnd() < 0.03 ? 3 : int(3)]);
    const ways = [
      () => accepted,
      () => swapCase(accepted),
      () => '  ' + accepted + '   ',
      () => shuffle(accepted),
      () => edit(accepted),
      () => edit(edit(accepted)),
      () => edit(edit(edit(accepted))),
      () => [...accepted].slice(0, Math.max(1, Math.ceil(accepted.length * (0.7 + 0.3 * rnd())))).join(''),
      () => [...accepted].slice(int(3)).join(''),
      () => accepted + word(int(24) + 1),
      () => word(int(3)) + accepted + word(int(12)),
      () => word(int(20)),
      () => '',
      () => '    ',
      () => word(MAX),
    ];
    pairs.push([accepted, cut(ways[int(ways.length)]())]);
  }
  return pairs;
}

module.exports = { makePairs };
