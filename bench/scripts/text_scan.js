var println = typeof print === "function" ? print : console.log;
// split, join and indexOf over a text of about 1 MB.
var parts = [];
for (var i = 0; i < 120000; i++) parts.push("word" + (i % 1000));
var text = parts.join(",");
var total = text.length;
for (var round = 0; round < 5; round++) {
  var pieces = text.split(",");
  total = total + pieces.length;
  var back = pieces.join(";");
  var count = 0;
  var pos = back.indexOf("word7", 0);
  while (pos >= 0) {
    count++;
    pos = back.indexOf("word7", pos + 1);
  }
  total = total + count + back.length;
}
println(total);
