#include "UnitBase.h"

int UnitBase::GetX() const {
    return -1;
}

Furniture UnitBase::OnTileGet_ThisCall(int column, int row) {
    if (!onTileGet.IsSet()) return Furniture{0, 0, 0};
    return onTileGet.Call(column, row);
}

bool UnitBase::OnSoundAdd_ThisCall(Music& sound) {
    if (!onSoundAdd.IsSet()) return false;
    onSoundAdd.Call(*this, sound);
    return true;
}

int UnitBase::FirstCell(int start) {
    const int quotient = start / Furniture::Size;
    return (start % Furniture::Size < 0) ? quotient - 1 : quotient;
}

int UnitBase::LastCell(int start, int extent) {
    return (start + extent - 1) / Furniture::Size;
}

bool UnitBase::BlocksProjectile(Furniture const& cell, Rectangle_t const& box) {
    // The box tests the tile: a zero rectangle then meets boxes with x <= 0 < x + w (and so for y).
    return cell.type > 1 && box.IntersectWith(cell.GetCollideRectangle());
}
