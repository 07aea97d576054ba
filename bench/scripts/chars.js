var println = typeof print === "function" ? print : console.log;
// Walking a 200 000-character text one character at a time.
var s = "";
for (i = 0; i < 20000; i++) s += "abcde,ghij";
var commas = 0;
for (i = 0; i < s.length; i++) {
  if (s.charAt(i) == ",") commas++;
}
println(commas);
