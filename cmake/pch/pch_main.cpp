// Compiled only to produce the shared precompiled header for executables.
int main() { return 0; }
