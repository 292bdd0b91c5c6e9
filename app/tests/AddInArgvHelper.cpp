// A stand-in add-in program for the tests: writes the arguments it was started with (without its
// own name) to the file named by CORVEX_ARGV_OUT, each followed by a NUL byte, and puts the file
// in place only when it is complete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("CORVEX_ARGV_OUT");
    if (!out) return 2;
    const std::string part = std::string(out) + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    if (std::fclose(f) != 0) return 4;
    return std::rename(part.c_str(), out) == 0 ? 0 : 5;
}
