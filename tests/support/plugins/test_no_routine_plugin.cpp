// A shared object without the colour routine, for the runtime-error test.
extern "C" int SomethingElse() { return 1; }
