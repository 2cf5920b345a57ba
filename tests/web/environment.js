// What every web test is given: the tool (ZIBEL), the examples (ZIBEL_EXAMPLES) and its scratch
// folder (ZIBEL_WORK), emptied once when the test file loads.
'use strict';
const fs = require('node:fs');

const zibel = process.env.ZIBEL;
const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

module.exports = { zibel, examples, work };
