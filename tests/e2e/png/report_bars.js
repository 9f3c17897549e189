// The bars of the report's rate chart as the browser drew them, read from its
// screenshot: every block of one band colour at least MIN_RUN pixels tall
// (the legend's swatches are smaller), as x, y, width and height.
//   node report_bars.js SHOT.PNG EXPECTED.JSON
// EXPECTED.JSON: {"bars": [{"band": "20", "x": 0, "height": 200}, ...],
// "tolerance": 1}; x is counted from the first bar's left edge, every
// bar's foot must stand on the first bar's foot unless "above" names the
// index of the bar it must sit on. Exit code 0 when all is as expected.
'use strict';
const fs = require('fs');
const { PNG } = require('pngjs');

const COLOURS = { '160': [0x33, 0x22, 0x88], '80': [0x99, 0x4f, 0x00], '40': [0x11, 0x77, 0x33],
                  '20': [0xec, 0x67, 0x1b], '15': [0x11, 0x9a, 0xce], '10': [0x00, 0x6c, 0xd1] };
const MIN_RUN = 20;

const png = PNG.sync.read(fs.readFileSync(process.argv[2]));
const expected = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const tolerance = expected.tolerance ?? 1;

function isColour(x, y, rgb) {
  const i = (png.width * y + x) * 4;
  return Math.abs(png.data[i] - rgb[0]) <= 2 && Math.abs(png.data[i + 1] - rgb[1]) <= 2 &&
         Math.abs(png.data[i + 2] - rgb[2]) <= 2;
}

// Vertical runs per column, joined into blocks where neighbouring columns
// have the same run.
function blocksOf(band) {
  const rgb = COLOURS[band];
  const blocks = [];
  let open = new Map(); // "top,bottom" -> block still growing to the right
  for (let x = 0; x < png.width; x++) {
    const next = new Map();
    for (let y = 0; y < png.height; y++) {
      if (!isColour(x, y, rgb)) continue;
      const top = y;
      while (y + 1 < png.height && isColour(x, y + 1, rgb)) y++;
      if (y - top + 1 < MIN_RUN) continue;
      const key = top + ',' + y;
      const block = open.get(key) || { band, x, y: top, width: 0, height: y - top + 1 };
      if (!open.has(key)) blocks.push(block);
      block.width++;
      next.set(key, block);
    }
    open = next;
  }
  return blocks;
}

const found = Object.keys(COLOURS).flatMap(blocksOf).sort((a, b) => a.x - b.x || b.y - a.y);
console.log('bars: ' + found.map(b => `${b.band} m x=${b.x} y=${b.y} ${b.width}x${b.height}`).join('; '));

const problems = [];
if (found.length !== expected.bars.length)
  problems.push(`${found.length} bars, expected ${expected.bars.length}`);
const near = (a, b) => Math.abs(a - b) <= tolerance;
const first = found[0];
expected.bars.forEach((want, i) => {
  const got = found[i];
  if (!got) return;
  const foot = want.above === undefined ? first.y + first.height : found[want.above].y;
  if (got.band !== want.band) problems.push(`bar ${i}: ${got.band} m, expected ${want.band} m`);
  if (!near(got.height, want.height)) problems.push(`bar ${i}: ${got.height} px tall, expected ${want.height}`);
  if (!near(got.x - first.x, want.x)) problems.push(`bar ${i}: at +${got.x - first.x} px, expected +${want.x}`);
  if (want.width !== undefined && !near(got.width, want.width))
    problems.push(`bar ${i}: ${got.width} px wide, expected ${want.width}`);
  if (got.y + got.height !== foot) problems.push(`bar ${i}: its foot at ${got.y + got.height}, expected ${foot}`);
});
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
