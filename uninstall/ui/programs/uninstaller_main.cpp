// Uninstaller: removes an installation of Vantorel. Never installed as a file of its own: the
// uninstall launcher carries it and starts a temporary copy for the installation folder.
#include "uninstall/ui/uninstaller_program.h"

int main(int argc, char** argv) { return vantorel::UninstallerMain(argc, argv); }
