#include "control/session.h"

int main(int argc, char** argv) {
    // --help and --version are answered at once, with or without a terminal.
    if (std::optional<int> status = quib::control::answerInformation(argc, argv)) return *status;
    return quib::control::runProgram(argc, argv);
}
