var println = typeof print === "function" ? print : console.log;
// Many small objects, created and summed.
var total = 0;
for (i = 0; i < 300000; i++) {
  var o = { a: i, b: 2 };
  total = total + o.a + o.b;
}
println(total);
