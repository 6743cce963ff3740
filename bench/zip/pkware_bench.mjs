// node-pkware's stream interface (binary, 4096-byte dictionary), the peer of our coder in the zip
// benchmark: each file is piped through one implode transform in 64 KB chunks, as a program
// packing files with node-pkware would.
//   node pkware_bench.mjs FILE...  ->  "files bytes packed seconds"
import { createReadStream, statSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = process.env.QEL_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pk = await import(pathToFileURL(join(root, 'tools/node/node_modules/node-pkware/dist/index.js')));
const files = process.argv.slice(2);

function implodeFile(path) {
  return new Promise((done, fail) => {
    let packed = 0;
    createReadStream(path, { highWaterMark: 64 * 1024 })
      .pipe(pk.stream.through(pk.implode(pk.Compression.Binary, pk.DictionarySize.Large)))
      .on('data', (chunk) => { packed += chunk.length; })
      .on('end', () => done(packed))
      .on('error', fail);
  });
}

let bytes = 0, packed = 0;
const start = process.hrtime.bigint();
for (const path of files) {
  bytes += statSync(path).size;
  packed += await implodeFile(path);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${files.length} ${bytes} ${packed} ${seconds}`);
