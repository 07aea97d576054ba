// The work of bench_regexp in Node, on the same corpus (as Latin-1 bytes, so offsets agree).
const sjis = Buffer.from([0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA]).toString('latin1');
let parts = [], size = 0;
for (let i = 0; size < (1 << 20); ++i) {
  const line = `line ${i}: value=${i * 7 % 1000} ${sjis} status=ok, item ${i % 97}\r\n`;
  parts.push(line);
  size += line.length;
}
const text = parts.join('');

function bench(name, work) {
  work();
  const rounds = 20;
  const start = process.hrtime.bigint();
  for (let i = 0; i < rounds; ++i) work();
  const ms = Number(process.hrtime.bigint() - start) / 1e6 / rounds;
  console.log(`node ${name}: ${ms.toFixed(2)} ms`);
}
bench('ReplaceTemplate', () => text.replace(/(\w+)=(\d+)/g, '$2:$1'));
bench('SplitLines', () => text.split(/\r\n/));
bench('SplitWords', () => text.split(/[\s,:=]+/));
