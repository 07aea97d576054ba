var println = typeof print === "function" ? print : console.log;
// Regular-expression replace and split over about 1 MB of log lines.
var text = "";
for (var i = 0; text.length < 1048576; i++) {
  var line = "line " + i + ": value=" + (i * 7 % 1000) + " status=ok, item " + (i % 97) + "\r\n";
  text = text + line;
}
var swapped = text.replace(/(\w+)=(\d+)/g, "$2:$1");
var lines = text.split(/\r\n/);
var words = text.split(/[\s,:=]+/);
println(swapped.length + " " + lines.length + " " + words.length);
