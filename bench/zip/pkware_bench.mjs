// node-pkware's implode (binary, 4096-byte dictionary) over every file of a directory, the peer
// of our coder in the zip benchmark. node-pkware codes only some 10-60 KB a second, so with
// --slice-kb N only each file's first N KB are coded (the benchmark codes the same slices).
//   node pkware_bench.mjs DIR [--slice-kb N]  ->  "files bytes packed seconds"
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = process.env.QEL_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pk = await import(pathToFileURL(join(root, 'tools/node/node_modules/node-pkware/dist/simple/index.js')));
const dir = process.argv[2];
const at = process.argv.indexOf('--slice-kb');
const slice = at > 0 ? Number(process.argv[at + 1]) * 1024 : Infinity;
const files = readdirSync(dir)
  .filter((n) => !/\.(rec|zip)$/i.test(n) && statSync(join(dir, n)).isFile())
  .sort()
  .map((n) => readFileSync(join(dir, n)))
  .map((b) => b.subarray(0, Math.min(b.length, slice)));
let bytes = 0, packed = 0;
const start = process.hrtime.bigint();
for (const data of files) {
  bytes += data.length;
  packed += pk.implode(data, 'binary', 'large').byteLength;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${files.length} ${bytes} ${packed} ${seconds}`);
