// soundgen OUTDIR: writes every sound of the game into OUTDIR (the shipped ones live in assets/sounds).
// Change a recipe in Sounds.cpp, run the `sounds` build target, and commit the new files.
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/WavWriter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const soundgen::Sound& sound : soundgen::MakeAllSounds()) {
        const std::string path = (dir / sound.file).string();
        if (!soundgen::WriteWav(path, sound.samples, sound.rate)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
