// node-pkware's implode over every file of a directory (binary, 4096-byte dictionary), the peer
// of our coder in the zip benchmark.  node pkware_bench.mjs DIR  ->  "files bytes packed seconds"
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = process.env.QEL_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pk = await import(pathToFileURL(join(root, 'tools/node/node_modules/node-pkware/dist/simple/index.js')));
const dir = process.argv[2];
const files = readdirSync(dir)
  .filter((n) => !/\.(rec|zip)$/i.test(n) && statSync(join(dir, n)).isFile())
  .map((n) => readFileSync(join(dir, n)));
let bytes = 0, packed = 0;
const start = process.hrtime.bigint();
for (const data of files) {
  bytes += data.length;
  packed += pk.implode(data, 'binary', 'large').byteLength;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${files.length} ${bytes} ${packed} ${seconds}`);
