var println = typeof print === "function" ? print : console.log;
// Recursive calls.
function fib(n) {
  if (n < 2) return n;
  return fib(n - 1) + fib(n - 2);
}
println(fib(32));
