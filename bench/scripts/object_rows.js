var println = typeof print === "function" ? print : console.log;
// 200 000 small object literals pushed into an array and read back, three rounds.
var total = 0;
for (var round = 0; round < 3; round++) {
  var rows = [];
  for (var i = 0; i < 200000; i = i + 1) rows.push({a: i, b: round});
  for (var k = 0; k < rows.length; k = k + 1) total = total + rows[k].a + rows[k].b;
  rows = 0;
}
println(total);
