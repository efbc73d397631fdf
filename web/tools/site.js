#!/usr/bin/env node
// Lays out the site: the page's files, the icons cut from the game's art, and the offline
// worker with this version's name and file list.
//   node web/tools/site.js SITE-DIR PAGE-DIR ICON-PNG
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const [site, page, iconSource] = process.argv.slice(2);
if (!site || !page || !iconSource) {
  console.error('usage: site.js SITE-DIR PAGE-DIR ICON-PNG');
  process.exit(2);
}

// PNG: 8-bit RGBA, not interlaced (what the art builder writes).
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('ascii', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0)
        throw new Error(file + ': not an 8-bit RGBA PNG without interlacing');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 4, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return {width, height, pixels};
}

const crcTable = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(buffer) {
  let c = -1;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}
function writePng(file, {width, height, pixels}) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    pixels.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]));
}

// Area-averaged scaling, in premultiplied alpha so that clear edges do not darken.
function scale(image, size) {
  const out = Buffer.alloc(size * size * 4);
  const fx = image.width / size, fy = image.height / size;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0, 0];
      let weight = 0;
      for (let sy = Math.floor(y * fy); sy < Math.ceil((y + 1) * fy); ++sy) {
        const wy = Math.min(sy + 1, (y + 1) * fy) - Math.max(sy, y * fy);
        for (let sx = Math.floor(x * fx); sx < Math.ceil((x + 1) * fx); ++sx) {
          const wx = Math.min(sx + 1, (x + 1) * fx) - Math.max(sx, x * fx);
          const i = (sy * image.width + sx) * 4, w = wx * wy, alpha = image.pixels[i + 3] / 255;
          for (let k = 0; k < 3; ++k) sum[k] += image.pixels[i + k] * alpha * w;
          sum[3] += alpha * w;
          weight += w;
        }
      }
      const alpha = sum[3] / weight, o = (y * size + x) * 4;
      for (let k = 0; k < 3; ++k) out[o + k] = alpha > 0 ? Math.round(sum[k] / sum[3]) : 0;
      out[o + 3] = Math.round(alpha * 255);
    }
  }
  return {width: size, height: size, pixels: out};
}

fs.mkdirSync(site, {recursive: true});
for (const name of ['index.html', 'app.js', 'manifest.webmanifest'])
  fs.copyFileSync(path.join(page, name), path.join(site, name));
const art = readPng(iconSource);
for (const size of [192, 512]) writePng(path.join(site, `icon-${size}.png`), scale(art, size));

// Every file but the worker, in a fixed order; the version is their content's hash.
const files = fs.readdirSync(site).filter((name) => name !== 'sw.js' && !name.startsWith('.')).sort();
const hash = crypto.createHash('sha256');
for (const name of files) hash.update(name).update(fs.readFileSync(path.join(site, name)));
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./'].concat(files)));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
console.log(`site: ${files.length} files, version ${version}`);
