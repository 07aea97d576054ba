var println = typeof print === "function" ? print : console.log;
println(1);
