#include "control/session.h"

// Hands the command line to runProgram and passes back its result.
int main(int argc, char** argv) { return quib::control::runProgram(argc, argv); }
