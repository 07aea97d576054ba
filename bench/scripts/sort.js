var println = typeof print === "function" ? print : console.log;
// Sorting 200000 numbers with a compare function.
var a = [];
for (i = 0; i < 200000; i++) {
  a.push((i * 7919) % 200003);
}
a.sort(function (x, y) { return x - y; });
println(a[0] + " " + a[100000] + " " + a[199999]);
