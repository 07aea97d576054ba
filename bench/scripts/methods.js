var println = typeof print === "function" ? print : console.log;
// Millions of method calls on one object.
var counter = {
  n: 0,
  inc: function (k) { this.n = this.n + k; }
};
for (i = 0; i < 3000000; i++) {
  counter.inc(2);
}
println(counter.n);
