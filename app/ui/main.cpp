// Vantorel: tropical-cyclone track viewer.
#include "app/ui/program_main.h"

int main(int argc, char** argv) { return vantorel::ProgramMain(argc, argv); }
