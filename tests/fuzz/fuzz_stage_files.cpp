// Feeds both stage-file readers arbitrary bytes: the input is split into the tile file and the
// placement file, written as map/map1.csv and map/map2.csv, and read by a fresh stage in both
// ways of taking row values; the stage then runs its camera, its spawner and a frame's drawing
// (without a window the platform refuses the drawing itself, the loops over the map still run).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "DxLib.h"
#include "LevelScene.h"

namespace {

std::string workDir;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void Exercise(LevelScene::ValueReading reading) {
    LevelScene scene(nullptr, LevelScene::Normal);
    scene.LoadTileFile("map/map1.csv", reading);
    scene.LoadEnemyFile("map/map2.csv", reading);
    // Every cell through the queries the units use.
    for (int c = -1; c <= scene.map.width; ++c) {
        for (int r = -1; r <= scene.map.height; ++r) {
            (void)scene.map.GetMapChip(c, r);
            (void)scene.map.GetEnemies(c, r);
        }
    }
    int offsetX = 0;
    int offsetY = 0;
    scene.GetOffset(&offsetX, &offsetY);
    Rectangle_t area = LevelScene::ActiveArea(offsetX, offsetY);
    scene.frameCount = 1;
    scene.Update_AddEnemy(area);
    scene.Draw();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the system has it: the two files are rewritten for every input.
    char pattern[] = "/dev/shm/fuzz_stage_XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::strcpy(pattern, "/tmp/fuzz_stage_XXXXXX");
    if (mkdtemp(pattern) == nullptr) std::abort();
    workDir = pattern;
    if (chdir(workDir.c_str()) != 0) std::abort();
    std::filesystem::create_directory(workDir + "/map");
    std::atexit([] { std::filesystem::remove_all(workDir); });
    // As BriselSub reads its data files.
    EXT_FileRead_SetCharSet(DX_FILEREAD_CHARSET_SHIFTJIS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first NUL splits the two files; without one both files get the same bytes.
    const std::size_t split = bytes.find('\0');
    const std::string_view tiles = bytes.substr(0, split);
    const std::string_view placements = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
    WriteFile("map/map1.csv", tiles);
    WriteFile("map/map2.csv", placements);
    Exercise(LevelScene::ValueReading::Formatted);
    Exercise(LevelScene::ValueReading::LineStream);
    return 0;
}
