var println = typeof print === "function" ? print : console.log;
// A nested tree of objects and arrays built, then walked with for-in and typeof.
function build(depth) {
  if (depth == 0) return {leaf: depth, weight: 3};
  var node = {name: "n" + depth, items: [], left: build(depth - 1), right: build(depth - 1)};
  for (var i = 0; i < 3; i++) node.items.push(i + depth);
  return node;
}
function walk(node) {
  var sum = 0;
  for (var key in node) {
    var value = node[key];
    var kind = typeof value;
    if (kind == "number") sum = sum + value;
    else if (kind == "string") sum = sum + value.length;
    else if (kind == "object") sum = sum + walk(value);
  }
  return sum;
}
var total = 0;
for (var round = 0; round < 4; round++) total = total + walk(build(14));
println(total);
