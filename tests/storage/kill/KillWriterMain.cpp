// Writes records in a loop until it is killed. argv: data folder, first sequence number.
// Prints "ready" once the save is open, then the sequence number of every save that returned.
#include "engine/storage/SaveFile.h"
#include "tests/storage/kill/KillRecord.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR FIRST_SEQ\n", argv[0]);
        return 2;
    }
    auto save = engine::SaveFile::Open(argv[1]);
    int64_t seq = std::strtoll(argv[2], nullptr, 10);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;; ++seq) {
        if (!save->Save(storage_test::KillKey(seq), storage_test::KillRecord::Make(seq)))
            return 1;
        // Unbuffered write: what the parent reads was acknowledged before the kill.
        char line[32];
        int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(seq));
        if (write(STDOUT_FILENO, line, static_cast<size_t>(length)) != length)
            return 1;
    }
}
