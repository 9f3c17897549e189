#!/usr/bin/env node
// A strict reader of a Cabrillo 2.0 log as the format defines it, for the
// QSO line of our contest:
//   QSO: freq  mo date       time call-sent     nr   call-rcvd     partner       ctrl t
//   QSO: ***** ** yyyy-mm-dd nnnn ************* nnnn ************* ************* nnnn n
// Every line ends in CR LF; START-OF-LOG: 2.0 is the first line and
// END-OF-LOG: the last; the header has only known tags, CLAIMED-SCORE is a
// whole number and CALLSIGN is the call in the QSO lines. Free text (ASCII
// in the format) may hold other bytes only on SOAPBOX lines.
// Prints each QSO as a tab-separated line:
//   freq mode date time call-sent nr call-rcvd partner ctrl t
//   node check_cabrillo.js FILE
'use strict';

const fs = require('fs');

const file = process.argv[2];
const bytes = fs.readFileSync(file);
const fail = (line, why) => {
    console.error(`${file}:${line}: ${why}`);
    process.exit(1);
};

const text = bytes.toString('latin1');
if (!text.endsWith('\r\n')) fail('end', 'the last line has no CR LF');
const lines = text.slice(0, -2).split('\r\n');
lines.forEach((line, i) => {
    if (/[\r\n]/.test(line)) fail(i + 1, 'a CR or LF that is not a line end');
    if (!line.startsWith('SOAPBOX:') && /[^\x20-\x7e]/.test(line)) fail(i + 1, 'a character outside printable ASCII');
});

if (lines[0] !== 'START-OF-LOG: 2.0') fail(1, 'the first line is not START-OF-LOG: 2.0');
if (lines[lines.length - 1].trimEnd() !== 'END-OF-LOG:') fail(lines.length, 'the last line is not END-OF-LOG:');

const headerTags = new Set(['CALLSIGN', 'CATEGORY', 'CLAIMED-SCORE', 'CLUB', 'CONTEST', 'NAME', 'ADDRESS',
    'OPERATORS', 'E-MAIL', 'SOAPBOX', 'ARRL-SECTION', 'IOTA-ISLAND-NAME', 'OFFTIME', 'CREATED-BY']);
const header = {};
let inQsos = false;
const qsos = [];

const realDate = (y, m, d) => {
    const date = new Date(Date.UTC(y, m - 1, d));
    return date.getUTCFullYear() === y && date.getUTCMonth() === m - 1 && date.getUTCDate() === d;
};
// The band edges in kHz; a whole band given by its lower edge is the
// usual Cabrillo band designator.
const bandsKhz = [[1800, 2000], [3500, 4000], [7000, 7300], [14000, 14350], [21000, 21450], [28000, 29700]];
const callPattern = /^[A-Z0-9]+(\/[A-Z0-9]+)*$/;

for (let i = 1; i < lines.length - 1; ++i) {
    const line = lines[i];
    const n = i + 1;
    const tag = /^([A-Z][A-Z-]*):( |$)/.exec(line);
    if (!tag) fail(n, `not a Cabrillo line: ${JSON.stringify(line)}`);
    if (tag[1] !== 'QSO') {
        if (inQsos) fail(n, `header tag ${tag[1]} after the first QSO line`);
        if (!headerTags.has(tag[1])) fail(n, `unknown header tag ${tag[1]}`);
        header[tag[1]] = (header[tag[1]] ?? []).concat(line.slice(tag[0].length));
        continue;
    }
    inQsos = true;
    if (line.length !== 83) fail(n, `QSO line of ${line.length} characters, not 83`);
    const blanks = [5, 11, 14, 25, 30, 44, 49, 63, 77, 82];
    for (const column of blanks) if (line[column - 1] !== ' ') fail(n, `column ${column} is not a blank`);
    const cut = (from, to) => line.slice(from - 1, to);
    const freq = cut(6, 10), mode = cut(12, 13), date = cut(15, 24), time = cut(26, 29);
    const sent = cut(31, 43), nr = cut(45, 48), rcvd = cut(50, 62), partner = cut(64, 76);
    const ctrl = cut(78, 81), tx = cut(83, 83);

    if (!/^ *[0-9]+$/.test(freq)) fail(n, `frequency ${JSON.stringify(freq)} is not a right-aligned number`);
    const khz = Number(freq);
    if (!bandsKhz.some(([low, high]) => khz >= low && khz <= high)) fail(n, `frequency ${khz} kHz on no HF band`);
    if (!['CW', 'PH', 'FM', 'RY'].includes(mode)) fail(n, `mode ${mode}`);
    const d = /^([0-9]{4})-([0-9]{2})-([0-9]{2})$/.exec(date);
    if (!d || !realDate(Number(d[1]), Number(d[2]), Number(d[3]))) fail(n, `date ${date} is not a real date`);
    const t = /^([0-9]{2})([0-9]{2})$/.exec(time);
    if (!t || Number(t[1]) > 23 || Number(t[2]) > 59) fail(n, `time ${time} is not 0000-2359`);
    for (const [name, field] of [['sent call', sent], ['received call', rcvd], ['partner call', partner]]) {
        if (!callPattern.test(field.trimEnd())) fail(n, `${name} ${JSON.stringify(field)} is not a left-aligned call`);
    }
    if (sent.trimEnd() !== (header.CALLSIGN ?? [''])[0]) fail(n, `sent call ${sent.trimEnd()} is not the CALLSIGN`);
    if (!/^ *[0-9]+$/.test(nr)) fail(n, `QSO number ${JSON.stringify(nr)} is not a right-aligned number`);
    if (!/^ *([0-9]+|[A-Z])$/.test(ctrl)) fail(n, `exchange ${JSON.stringify(ctrl)} is neither a number nor a letter`);
    if (!['0', '1'].includes(tx)) fail(n, `transmitter ${tx}`);
    qsos.push([khz, mode, date, time, sent.trimEnd(), nr.trim(), rcvd.trimEnd(), partner.trimEnd(), ctrl.trim(), tx]);
}

for (const required of ['CALLSIGN', 'CATEGORY', 'CLAIMED-SCORE', 'CONTEST']) {
    if (!(required in header)) fail('header', `no ${required} line`);
    if (header[required].length !== 1) fail('header', `${required} given more than once`);
}
if (!callPattern.test(header.CALLSIGN[0])) fail('header', `CALLSIGN ${header.CALLSIGN[0]}`);
if (!/^[0-9]+$/.test(header['CLAIMED-SCORE'][0])) fail('header', `CLAIMED-SCORE ${header['CLAIMED-SCORE'][0]} is not a whole number`);
if (header.CONTEST[0].trim() === '') fail('header', 'empty CONTEST');

for (const qso of qsos) console.log(qso.join('\t'));
