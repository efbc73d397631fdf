#!/usr/bin/env node
// Takes out of the staged assets what the title does not need (other languages' tables, the
// faces of the scripts beyond Latin) and packs each file into a package of its own, fetched
// when the game first needs it or in the background after the title. The package of a
// resource path is derived from it (app.js does the same), and the files of one stem (an
// atlas's description and picture) go together: "Table/Message_Jpn" -> lazy-Table-Message_Jpn,
// "Fonts/NotoSansJP-Regular.otf" -> lazy-Fonts-NotoSansJP-Regular, "UI Textures/thumb1.png"
// -> lazy-UI-Textures-thumb1.
// Writes lazy.json, the list of packages, beside them.
//   node web/tools/packages.js STAGE-DIR SITE-DIR WORK-DIR PYTHON FILE_PACKAGER
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');

const [stage, site, work, python, packager] = process.argv.slice(2);
if (!packager) {
  console.error('usage: packages.js STAGE-DIR SITE-DIR WORK-DIR PYTHON FILE_PACKAGER');
  process.exit(2);
}

// What stays out of the title's package: the title shows the interface and building atlases,
// its own language's table and the Latin faces, nothing else of these.
const lazy = [
  {folder: 'Table', match: /^Message_/},
  {folder: 'Fonts', match: /^NotoSans(JP|KR|SC|TC|Thai)-/},
  {folder: 'UI Textures', match: /^(thumb|panorama)/},
  {folder: '.', match: /^UI Building_Silhouettes\./},
];

function packageName(resource) {
  return 'lazy-' + resource.replace(/\.(ttf|otf|png|json)$/, '').replace(/[^A-Za-z0-9_-]/g, '-');
}

fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(site, {recursive: true});
for (const old of fs.readdirSync(site))
  if (old.startsWith('lazy-') || old === 'lazy.json') fs.rmSync(path.join(site, old));
const names = [];
for (const {folder, match} of lazy) {
  const dir = path.join(stage, folder);
  if (!fs.existsSync(dir)) continue;
  for (const file of fs.readdirSync(dir).sort()) {
    if (!match.test(file)) continue;
    const resource = path.posix.normalize(folder + '/' + file);
    const name = packageName(resource);
    const root = path.join(work, name);
    fs.mkdirSync(path.dirname(path.join(root, resource)), {recursive: true});
    fs.renameSync(path.join(dir, file), path.join(root, resource));
    if (!names.includes(name)) names.push(name);
  }
}
for (const name of names)
  execFileSync(python, [packager, name + '.data', '--preload', path.join(work, name) + '@/assets',
                        '--js-output=' + name + '.js'], {cwd: site, stdio: ['ignore', 'ignore', 'inherit']});
fs.writeFileSync(path.join(site, 'lazy.json'), JSON.stringify(names) + '\n');
console.log(`packages: ${names.length} out of the title's package`);
