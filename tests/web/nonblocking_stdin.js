// Loaded before a program with node --require: node's own stream of
// standard input, once made, leaves the descriptor non-blocking, as it is
// for the sim loaded into a node program that has opened that stream.
process.stdin;
