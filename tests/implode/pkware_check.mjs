// Second opinion from node-pkware (installed into tools/node by scripts/setup).
//   node pkware_check.mjs DIR
// For every DIR/NAME.in: each DIR/NAME.in.MODE.ours (our stream) must explode back to NAME.in,
// and NAME.in is imploded by node-pkware into DIR/NAME.in.MODE.theirs for our explode to read.
// MODE is binary_1024 ... ascii_4096. Prints "NAME MODE ours theirs" sizes, theirs being "-" when
// node-pkware cannot explode its own stream (it writes broken streams for some inputs, such as a
// single byte or incompressible data), "skip" for NAME.full.in (whole large inputs: only our
// stream is checked, node-pkware's implode would take minutes); exits 1 when our stream does not
// come back exactly.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = process.env.QEL_SOURCE_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const lib = join(root, 'tools/node/node_modules/node-pkware/dist/simple/index.js');
let pk;
try {
  pk = await import(pathToFileURL(lib));
} catch (e) {
  console.error(`node-pkware is not installed in tools/node (run scripts/setup): ${e.message}`);
  process.exit(2);
}

const dir = process.argv[2];
const sizes = { 1024: 'small', 2048: 'medium', 4096: 'large' };
let failures = 0;
for (const f of readdirSync(dir).filter((n) => n.endsWith('.in')).sort()) {
  const input = readFileSync(join(dir, f));
  for (const type of ['binary', 'ascii']) {
    for (const dict of [1024, 2048, 4096]) {
      const mode = `${type}_${dict}`;
      let ours;
      try {
        ours = readFileSync(join(dir, `${f}.${mode}.ours`));
      } catch {
        continue;
      }
      let back;
      try {
        back = Buffer.from(pk.explode(ours));
      } catch (e) {
        console.log(`FAIL ${f} ${mode}: node-pkware cannot explode our stream: ${e.message}`);
        failures++;
        continue;
      }
      if (!back.equals(input)) {
        console.log(`FAIL ${f} ${mode}: exploded ${back.length} bytes differ from the ${input.length} input bytes`);
        failures++;
      }
      if (f.endsWith('.full.in')) {
        console.log(`${f} ${mode} ${ours.length} skip`);
        continue;
      }
      const theirs = Buffer.from(pk.implode(input, type, sizes[dict]));
      let valid;
      try {
        valid = Buffer.from(pk.explode(theirs)).equals(input);
      } catch {
        valid = false;
      }
      if (valid) writeFileSync(join(dir, `${f}.${mode}.theirs`), theirs);
      console.log(`${f} ${mode} ${ours.length} ${valid ? theirs.length : '-'}`);
    }
  }
}
process.exit(failures ? 1 : 0);
