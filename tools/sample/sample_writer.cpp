#include <cstdio>
// Placeholder until the generator lands: writes an empty file.
int main(int argc, char** argv) { if (argc > 1) { FILE* f = std::fopen(argv[1], "wb"); if (f) std::fclose(f); } return 0; }
