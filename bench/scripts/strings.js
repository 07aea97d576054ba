var println = typeof print === "function" ? print : console.log;
// A long string built by repeated s = s + piece.
var s = "";
for (i = 0; i < 60000; i++) {
  s = s + "piece";
}
println(s.length);
