#!/usr/bin/env node
// Reads an .ADI file with one of two independent ADIF libraries and prints
// every record as a JSON line: {"call","date","time","band","mode"}.
//   node read_adif.js tcadif|adif-parser-ts FILE
// tcadif also validates each record (real dates and times, BAND and MODE
// from the ADIF enumerations, the required fields) and fails on any fault.
'use strict';

const fs = require('fs');

const [reader, file] = process.argv.slice(2);
if (!reader || !file) {
    console.error('usage: read_adif.js tcadif|adif-parser-ts FILE');
    process.exit(2);
}
// One byte is one character: the header holds code page 437 bytes.
const text = fs.readFileSync(file).toString('latin1');

// ADIF enumerations are case-insensitive; bands are compared in lower case.
const line = (call, date, time, band, mode) =>
    JSON.stringify({ call, date, time, band: band.toLowerCase(), mode: mode.toUpperCase() });

if (reader === 'tcadif') {
    const { ADIF } = require('tcadif');
    const adif = ADIF.parse(text).toObject();
    for (const q of adif.qsos) console.log(line(q.CALL, q.QSO_DATE, q.TIME_ON, q.BAND, q.MODE));
} else if (reader === 'adif-parser-ts') {
    const { AdifParser } = require('adif-parser-ts');
    const adif = AdifParser.parseAdi(text);
    for (const r of adif.records ?? []) {
        for (const field of ['call', 'qso_date', 'time_on', 'band', 'mode'])
            if (r[field] === undefined) throw new Error(`record without ${field}: ${JSON.stringify(r)}`);
        console.log(line(r.call, r.qso_date, r.time_on, r.band, r.mode));
    }
} else {
    console.error(`unknown reader ${reader}`);
    process.exit(2);
}
