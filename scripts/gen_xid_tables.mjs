// Writes src/core/tokens/xid_tables.inc: the Unicode 13.0 XID_Start and
// XID_Continue sets as sorted, non-adjacent ranges of code points.
//
// Regenerate (from the repo root; the data package stays outside the repo):
//   d=$(mktemp -d) && npm install --prefix "$d" @unicode/unicode-13.0.0 &&
//   node scripts/gen_xid_tables.mjs "$d"
//
// Without an argument the package is looked up through Node's own module
// resolution (node_modules above this script, then NODE_PATH).

import { createRequire } from 'node:module';
import { existsSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const PACKAGE = '@unicode/unicode-13.0.0';
const here = dirname(fileURLToPath(import.meta.url));
const output = join(here, '..', 'src', 'core', 'tokens', 'xid_tables.inc');

function packageRoot(prefix) {
  const from = prefix ? join(prefix, 'node_modules', 'resolve-from.js')
                      : fileURLToPath(import.meta.url);
  const require = createRequire(from);
  return dirname(require.resolve(`${PACKAGE}/package.json`));
}

async function codePoints(root, property) {
  // Current releases ship ES modules; older ones CommonJS.
  for (const name of ['code-points.mjs', 'code-points.js']) {
    const file = join(root, 'Binary_Property', property, name);
    if (existsSync(file)) {
      return (await import(pathToFileURL(file).href)).default;
    }
  }
  throw new Error(`${PACKAGE} has no code point list for ${property}`);
}

// Merges the code points into ranges, so that adjacent ranges never touch.
function toRanges(points) {
  const sorted = [...new Set(points)].sort((a, b) => a - b);
  const ranges = [];
  for (const cp of sorted) {
    const last = ranges[ranges.length - 1];
    if (last && last[1] + 1 === cp) {
      last[1] = cp;
    } else {
      ranges.push([cp, cp]);
    }
  }
  return ranges;
}

const hex = (cp) => '0x' + cp.toString(16).toUpperCase().padStart(5, '0');

// Three fixed-width ranges a line is the layout clang-format itself picks,
// so the generated file stays as written under the repo's formatting.
function table(name, ranges) {
  const cells = ranges.map(([first, last]) => `{${hex(first)}, ${hex(last)}},`);
  const lines = [];
  for (let i = 0; i < cells.length; i += 3) {
    lines.push('    ' + cells.slice(i, i + 3).join(' '));
  }
  return [
    `// ${ranges.length} ranges.`,
    `constexpr XidRange ${name}[] = {`,
    ...lines,
    '};',
  ].join('\n');
}

const root = packageRoot(process.argv[2]);
const { version } = createRequire(import.meta.url)(join(root, 'package.json'));
const start = toRanges(await codePoints(root, 'XID_Start'));
const cont = toRanges(await codePoints(root, 'XID_Continue'));

const text = [
  `// From npm ${PACKAGE} ${version} by scripts/gen_xid_tables.mjs.`,
  '// Generated: do not edit. Included by unicode.cpp, which defines',
  '// XidRange {first, last}; both ends belong to the range.',
  '',
  table('kXidStart', start),
  '',
  table('kXidContinue', cont),
  '',
].join('\n');

writeFileSync(output, text);
console.log(`${output}: XID_Start ${start.length} ranges, ` +
            `XID_Continue ${cont.length} ranges`);
