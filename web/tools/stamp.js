#!/usr/bin/env node
// Writes a digest of every file under the given folders to STAMP, and touches STAMP only when
// the digest changed: the page's link depends on it, so an asset that changed (and nothing
// else) still gives a new tilerise.data.
//   node web/tools/stamp.js STAMP DIR...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [stamp, ...dirs] = process.argv.slice(2);
if (!stamp || dirs.length === 0) {
  console.error('usage: stamp.js STAMP DIR...');
  process.exit(2);
}

const hash = crypto.createHash('sha256');
function walk(dir, rel) {
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    const stat = fs.statSync(full);
    if (stat.isDirectory()) {
      walk(full, rel + name + '/');
    } else {
      hash.update(rel + name + '\0');
      hash.update(fs.readFileSync(full));
    }
  }
}
for (const dir of dirs) walk(dir, dir + ':');
const digest = hash.digest('hex') + '\n';
let old = '';
try {
  old = fs.readFileSync(stamp, 'utf8');
} catch (e) {
  // No stamp yet: write one.
}
if (old !== digest) fs.writeFileSync(stamp, digest);
