// node-pkware explodes every DIR/<n>.raw into DIR/<n>.out: an outside decoder of our members.
//   node explode_members.mjs DIR
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = process.env.QEL_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
let pk;
try {
  pk = await import(pathToFileURL(join(root, 'tools/node/node_modules/node-pkware/dist/simple/index.js')));
} catch (e) {
  console.error(`node-pkware is not installed in tools/node (run scripts/setup): ${e.message}`);
  process.exit(2);
}
const dir = process.argv[2];
for (const f of readdirSync(dir).filter((n) => n.endsWith('.raw'))) {
  writeFileSync(join(dir, f.replace(/\.raw$/, '.out')), Buffer.from(pk.explode(readFileSync(join(dir, f)))));
}
