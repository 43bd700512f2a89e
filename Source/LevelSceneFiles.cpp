// The two stage files: "map/map1.csv" gives the size and the tile codes, "map/map2.csv" the
// placed enemies and the starts of the hero and the boss.
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Deliverable.h"
#include "DxLib.h"
#include "Enemies.h"
#include "LevelScene.h"

namespace {

// Longest line kept; the rest of a longer one is read and dropped.
constexpr std::size_t kMaxLineBytes = 65536;

// An open stage file from which one value is taken after another, row by row.
class StageFileReader {
public:
    StageFileReader(int handle, LevelScene::ValueReading reading)
        : handle(handle), reading(reading), buffer(kMaxLineBytes + 1) {}

    // One whole line in a single read. A read that fills the buffer cannot tell a line of
    // exactly that length (whose line end it has consumed) from a longer one, so the buffer is
    // far larger than any row: only a line as long as the cap is cut there, and dropping its
    // rest may take the line after it too.
    bool ReadLine(std::string& line) {
        const int size = static_cast<int>(buffer.size());
        buffer[0] = '\0';
        int got = FileRead_gets(buffer.data(), size, handle);
        if (got < 0) {
            line.clear();
            return false;
        }
        line.assign(buffer.data(), static_cast<std::size_t>(got));
        while (got >= size - 1) {
            got = FileRead_gets(buffer.data(), size, handle);
            if (got < 0) break;
        }
        return true;
    }

    // Starts a row: BriselSub reads the row's line here.
    void BeginRow() {
        if (reading != LevelScene::ValueReading::LineStream) return;
        std::string line;
        if (!ended && !ReadLine(line)) ended = true;
        for (char& c : line) {
            if (c == ',') c = ' ';
        }
        row.clear();
        row.str(line);
    }

    // The next value of the row; 0 where the file has no number to give.
    int Next() { return reading == LevelScene::ValueReading::Formatted ? NextFormatted() : NextFromRow(); }

private:
    // Each whitespace-separated field is one column; a field that does not start with a
    // number, or whose number does not fit, counts as 0.
    int NextFromRow() {
        std::string field;
        if (!(row >> field)) return 0;
        const char* first = field.data();
        const char* last = first + field.size();
        if (first != last && *first == '+') ++first;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        (void)end;
        return error == std::errc() ? value : 0;
    }

    int NextFormatted() {
        if (ended) return 0;
        int value = 0;
        const int result = FileRead_scanf(handle, "%d", &value);
        if (result == 1) {
            // Whatever follows the number in its field ("13 ,", "6y,") goes with it, so only an
            // empty field gives a 0 of its own and the rest of the row keeps its columns.
            FileRead_scanf(handle, "%*[^,\r\n]");
            FileRead_scanf(handle, ",");
            return value;
        }
        if (result < 0) {
            ended = true;
            return 0;
        }
        // Not a number: skip the field and its separator so the read moves on; the cell gets 0.
        FileRead_scanf(handle, "%*[^,\r\n]");
        if (FileRead_scanf(handle, "%*c") < 0) ended = true;
        return 0;
    }

    int handle;
    LevelScene::ValueReading reading;
    std::vector<char> buffer;
    std::istringstream row;
    bool ended = false;
};

LevelScene::ValueReading DeliverableReading() {
    if constexpr (kBrisel) {
        return LevelScene::ValueReading::Formatted;
    } else {
        return LevelScene::ValueReading::LineStream;
    }
}

} // namespace

bool LevelScene::LoadTileFile(std::string const& path) {
    return LoadTileFile(path, DeliverableReading());
}

bool LevelScene::LoadEnemyFile(std::string const& path) {
    return LoadEnemyFile(path, DeliverableReading());
}

bool LevelScene::LoadTileFile(std::string const& path, ValueReading reading) {
    const int handle = FileRead_open(path.c_str(), 0);
    if (handle == 0 || handle == -1) return false;
    StageFileReader file(handle, reading);

    int width = 0;
    int height = 0;
    std::string line;
    file.ReadLine(line);
    std::sscanf(line.c_str(), "%d,%d", &width, &height);
    // A negative size is no stage; a size beyond any stage is refused rather than allocated, and
    // so is an empty map with a side so long that its pixel width would overflow.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width > MaxCells || height > MaxCells || static_cast<long long>(width) * height > MaxCells) {
        const std::string message = path + ": a stage of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " cells is over the limit of " +
                                    std::to_string(MaxCells) + " cells; the map is left empty\n";
        OutputDebugString(message.c_str());
        width = height = 0;
    }

    map.CreateMap(width, height);
    gridsMade = true;
    for (int r = 0; r < height; ++r) {
        file.BeginRow();
        for (int c = 0; c < width; ++c)
            map.SetMapChip(Furniture{c * Furniture::Size, r * Furniture::Size, file.Next()}, c, r);
    }
    FileRead_close(handle);
    return true;
}

bool LevelScene::LoadEnemyFile(std::string const& path, ValueReading reading) {
    const int handle = FileRead_open(path.c_str(), 0);
    if (handle == 0 || handle == -1) return false;
    StageFileReader file(handle, reading);

    std::string line;
    file.ReadLine(line);
    // Without a tile file the map has no cells to place anything in.
    const int width = gridsMade ? map.width : 0;
    const int height = gridsMade ? map.height : 0;
    for (int r = 0; r < height; ++r) {
        file.BeginRow();
        for (int c = 0; c < width; ++c) {
            const int code = file.Next();
            EnemyBase* enemy = nullptr;
            switch (code) {
            case 1:
                enemy = new Zuvivad();
                break;
            case 2:
                enemy = new Moai();
                break;
            case 3:
                enemy = new GyuttoE();
                break;
            case 5:
                player.x = c * Furniture::Size;
                player.y = r * Furniture::Size;
                break;
            case 6:
                boss.x = c * Furniture::Size;
                boss.y = r * Furniture::Size;
                break;
            default:
                break;
            }
            if (enemy == nullptr) continue;
            auto* placed = new EnemyTemplate();
            placed->cellX = c;
            placed->cellY = r;
            enemy->x = c * Furniture::Size;
            enemy->y = r * Furniture::Size;
            enemy->enemyTemplate = placed;
            placed->enemy = enemy;
            map.SetEnemies(placed, c, r);
        }
    }
    FileRead_close(handle);
    return true;
}
