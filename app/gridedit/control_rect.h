#pragma once
// ControlRect: the place of a control on a grid editor's window in twips, as the window layouts
// of the cut lists and of the tables compute it.

struct ControlRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const ControlRect&) const = default;
};
