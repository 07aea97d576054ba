var println = typeof print === "function" ? print : console.log;
// Nested numeric loops over top-level variables.
var sum = 0;
for (i = 0; i < 2000; i++) {
  for (j = 0; j < 2000; j++) {
    sum = sum + (i ^ j) % 7;
  }
}
println(sum);
