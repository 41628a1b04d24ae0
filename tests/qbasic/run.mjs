// Runs a listing of sprite12 info --basic/--data under qbjc, with the test's
// own lines (translated alike) after the listing's module-level code:
//   node run.mjs LISTING TEST.bas [DOSNAME=FILE ...]
// The statements qbjc lacks are replaced by calls of harness_subs.bas; the
// program's output (PRINT, "QBERROR n", "QBPALETTE", one "QBROW" a screen row)
// goes to stdout. Exit status 3 when a line uses what the harness cannot serve.
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import qbjc from 'qbjc';
import qbjcNode from 'qbjc/node/index.js';

const {compile} = qbjc, {NodeExecutor} = qbjcNode;

const here = dirname(fileURLToPath(import.meta.url));

// Code page 850, bytes 128 to 255.
const cp850 =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀' +
  'ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00ad±‗¾¶§÷¸°¨·¹³²■\u00a0';
const fromCp850 = (bytes) => Array.from(bytes, (b) => (b < 128 ? String.fromCharCode(b) : cp850[b - 128])).join('');

const el = String.raw`(\w+)\(([^()]*)\)`;
const rules = [
  [/^(\s*)SCREEN\s+(.+)$/i, '$1QbScreen CINT($2)'],
  [/^(\s*)PALETTE\s+(.+)$/i, (m, lead, args) => `${lead}QbPalette ${args.split(',').map((a) => `CLNG(${a.trim()})`).join(', ')}`],
  [new RegExp(String.raw`\bPUT\s*\(([^,]+),\s*([^)]+)\)\s*,\s*${el}\s*,\s*(PSET|PRESET|AND|OR|XOR)\b`, 'gi'),
   (m, x, y, a, i, mode) => `QbPut CINT(${x}), CINT(${y}), ${a}(), CINT(${i}), "${mode.toUpperCase()}"`],
  [new RegExp(String.raw`\bPUT\s*\(([^,]+),\s*([^)]+)\)\s*,\s*${el}`, 'gi'), 'QbPut CINT($1), CINT($2), $3(), CINT($4), "XOR"'],
  [/\bERROR\s+(\d+)/gi, 'QbFail $1'],
  [/\bOPEN\s+(.+?)\s+FOR\s+BINARY\s+AS\s+#?(\w+)/i, 'QbOpen $1, CINT($2)'],
  [/\bOPEN\s+(.+?)\s+FOR\s+INPUT\s+AS\s+#?(\w+)/i, 'QbOpenInput $1, CINT($2)'],
  [/^(\s*)PSET\s*\(([^,]+),\s*([^)]+)\)\s*,\s*(.+)$/i, '$1QbPset CINT($2), CINT($3), CINT($4)'],
  [/\bPSET\s*\(([^,]+),\s*([^)]+)\)\s*,\s*(.+)$/i, 'QbPset CINT($1), CINT($2), CINT($3)'],
  [/\bPOINT\(/gi, 'QbPoint%('],
  // A LONG constant (2&), which qbjc does not parse: its numbers do not
  // overflow at 16 bits, so the constant alone does what the suffix does.
  [/\b(\d+)&(?![HO])/gi, '$1'],
  [/\bLOF\((\w+)\)/i, 'QbLof&(CINT($1))'],
  [/\bGET\s+#(\w+)\s*,\s*,\s*(.+)$/i, 'QbGet CINT($1), $2'],
  [/\bCLOSE\s+#(\w+)/i, 'QbClose CINT($1)'],
  [/\bFREEFILE\b/i, 'QbFreeFile%'],
  // The segment BLOAD is given: QbBload writes into the array itself.
  [/^\s*DEF\s+SEG\s*=\s*VARSEG\(.*\)\s*$/i, ''],
  [new RegExp(String.raw`\bBLOAD\s+(.+?),\s*VARPTR\(${el}\)`, 'i'), 'QbBload $1, $2(), CINT($3)'],
  [new RegExp(String.raw`VARSEG\(${el}\)\s*=\s*VARSEG\(${el}\)\s+AND\s+VARPTR\(\1\(\2\)\)\s*=\s*VARPTR\(\3\(\4\)\)`, 'i'),
   'QbSame%($1(), CINT($2), $3(), CINT($4))'],
];
const unserved = /\b(VARSEG|VARPTR|BSAVE|BLOAD|OPEN|LOF|PALETTE|SCREEN|PUT|GET|ERROR|XOR|PSET|POINT|LINE|CIRCLE|PAINT|DRAW)\b/i;

// The code of a line without its comment (a quote outside a string, or REM).
function code(line) {
  let inString = false;
  for (let k = 0; k < line.length; ++k) {
    if (line[k] === '"') inString = !inString;
    else if (!inString && line[k] === "'") return line.slice(0, k);
  }
  return /^\s*REM\b/i.test(line) ? '' : line;
}

export function translate(listing) {
  return listing.split(/\r?\n/).map((line, n) => {
    let body = code(line);
    const comment = line.slice(body.length);
    for (const [pattern, replacement] of rules) body = body.replace(pattern, replacement);
    const left = body.replace(/"[^"]*"/g, '""').replace(/\bQb\w+[%&]?/g, '');
    if (unserved.test(left)) throw new Error(`ligne ${n + 1} : ${line.trim()} : hors de ce que le harnais sert`);
    return body + comment;
  });
}

function fileData(files) {
  const lines = ['QbFileData:', `DATA ${files.length}`];
  for (const [name, bytes] of files) {
    lines.push(`DATA "${name}", ${bytes.length}`);
    for (let k = 0; k < bytes.length; k += 32) lines.push(`DATA ${Array.from(bytes.subarray(k, k + 32)).join(', ')}`);
  }
  return lines;
}

export async function run(listingText, testText, files) {
  const lines = translate(listingText);
  const firstSub = lines.findIndex((l) => /^\s*(SUB|FUNCTION)\s/i.test(l));
  const main = firstSub < 0 ? lines : lines.slice(0, firstSub), subs = firstSub < 0 ? [] : lines.slice(firstSub);
  const total = files.reduce((n, [, bytes]) => n + bytes.length, 0);
  const head = readFileSync(join(here, 'harness.bas'), 'latin1').replace('QBTOTALBYTES', String(Math.max(total, 1)));
  const source = [head, ...main, ...translate(testText), 'QbDump', 'END', ...fileData(files), ...subs,
                  readFileSync(join(here, 'harness_subs.bas'), 'latin1')].join('\n');
  // QBSOURCE=FILE keeps the program as qbjc is given it, for the line numbers of its faults.
  if (process.env.QBSOURCE) writeFileSync(process.env.QBSOURCE, source);
  const {code: compiled} = await compile({source, sourceFileName: 'listing.bas'});
  // QuickBASIC's AND and OR are bitwise (its truth is -1), where qbjc gives
  // JavaScript's logical && and ||: a mask's bits would come out as booleans.
  // JavaScript's & and | give QuickBASIC's values on integers and the same
  // truth on comparisons; they are the only ' && ' and ' || ' qbjc writes but
  // for the ranges of SELECT CASE, where they mean the same.
  const js = compiled.replaceAll(' && ', ' & ').replaceAll(' || ', ' | ');
  let out = '';
  const write = process.stdout.write.bind(process.stdout);
  process.stdout.write = (chunk, ...rest) => { out += chunk; return true; };
  try {
    await new NodeExecutor().executeModule(js);
  } finally {
    process.stdout.write = write;
  }
  return out.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [listing, test, ...named] = process.argv.slice(2);
  const files = named.map((arg) => { const k = arg.indexOf('='); return [arg.slice(0, k), readFileSync(arg.slice(k + 1))]; });
  try {
    process.stdout.write(await run(fromCp850(readFileSync(listing)), readFileSync(test, 'utf8'), files));
  } catch (error) {
    console.error(`run.mjs : ${error.message}`);
    process.exit(3);
  }
}
