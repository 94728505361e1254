/*
 * Hands the command line to the engine's runner and returns its result.
 */
#include "engine/app/Runner.h"

int main(int argc, char** argv) {
    return engine::Runner::main(argc, argv);
}
