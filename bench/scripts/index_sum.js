var println = typeof print === "function" ? print : console.log;
// An array of a million numbers pushed, read back by index and summed, the counter
// stepped with i = i + 1 (a double).
var a = [];
var i = 0;
while (i < 1000000) {
  a.push(i % 1000);
  i = i + 1;
}
var sum = 0;
i = 0;
while (i < a.length) {
  sum = sum + a[i];
  i = i + 1;
}
i = 0;
while (i < a.length) {
  a[i] = a[i] * 2;
  i = i + 1;
}
println(sum + " " + a[999999]);
