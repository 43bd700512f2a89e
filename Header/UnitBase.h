// The base of everything that moves on a stage, and the handler convention by which units
// reach the objects that hold them.
//
// Convention (every AddHandler / _ThisCall pair of the game follows it):
//   - AddHandler...(target, &Class::Member) stores the pair, replacing any earlier one, and
//     returns true; the arguments are not tested. The registration is a member template, so
//     the stage binds its own class (LevelScene) and tests may bind a probe class.
//   - ..._ThisCall(args) calls the member on the target and returns true (or the member's
//     result); with no member function held it calls nothing and returns false, or for the
//     tile query an all-zero Furniture (code 0 at (0, 0)).
//   - Callers ignore the true/false result. Copying a unit copies its pairs.
#pragma once

#include "Furniture.h"
#include "Handler.h"
#include "Rectangle.h"

class Music;

class UnitBase {
public:
    UnitBase() = default;
    UnitBase(UnitBase const&) = default;
    UnitBase& operator=(UnitBase const&) = default;
    virtual ~UnitBase() = default;

    // The x by which the stage pans this unit's sounds; -1 for units that do not say.
    virtual int GetX() const;

    // Tile query: answered by Map::GetMapChip(column, row).
    template <class T> bool AddHandlerOnTileGet(T* target, Furniture (T::*function)(int, int)) {
        onTileGet.Set(target, function);
        return true;
    }
    // Sound request: answered by LevelScene::AddSound(unit, sound).
    template <class T> bool AddHandlerOnSoundAdd(T* target, void (T::*function)(UnitBase&, Music&)) {
        onSoundAdd.Set(target, function);
        return true;
    }

    Furniture OnTileGet_ThisCall(int column, int row);
    bool OnSoundAdd_ThisCall(Music& sound);

protected:
    // The tile sweep's cell range over [start, start + extent): the first index is the floor
    // of start / 64, the last truncates (start + extent - 1) / 64 toward zero.
    static int FirstCell(int start);
    static int LastCell(int start, int extent);

    // Visits the cells that the box covers, columns left to right and, within a column, rows
    // top to bottom, handing each cell from the tile query to visit.
    template <class Visit> void SweepCells(Rectangle_t const& box, Visit&& visit) {
        const int lastColumn = LastCell(box.x, box.w);
        const int lastRow = LastCell(box.y, box.h);
        for (int column = FirstCell(box.x); column <= lastColumn; ++column) {
            for (int row = FirstCell(box.y); row <= lastRow; ++row)
                visit(OnTileGet_ThisCall(column, row));
        }
    }

    // The test of bombs, balls and items: a code above 1 whose collision rectangle meets the box.
    static bool BlocksProjectile(Furniture const& cell, Rectangle_t const& box);

private:
    Handler<Furniture(int, int)> onTileGet;
    Handler<void(UnitBase&, Music&)> onSoundAdd;
};
