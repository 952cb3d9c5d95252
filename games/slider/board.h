// The board of the puzzle: 6 columns of 6 cells, indexed [column][row]. The playing
// cells are columns and rows 1 to 4; the cells of column or row 0 or 5 form a ring of
// border cells around them, so no move ever needs a bounds test.
#pragma once

namespace slider {

inline constexpr int BLANK = 0;    // the empty place
inline constexpr int BORDER = 16;  // outside the playing area
// 1 to 15: a picture tile, the value being its type.

inline constexpr int BOARDSIZE = 6;
extern int board[BOARDSIZE][BOARDSIZE];  // board[column][row]; cell (c, r) is element c*6 + r

// Cell (column, row) is an 80 by 80 square with its top-left corner at (cellx, celly)
// in window pixels, counted from the board's origin, the corner of cell (0, 0): the
// playing cells cover x 220 to 540 and y 80 to 400.
inline constexpr int CELLSIZE = 80;
inline constexpr int BOARDX = 140, BOARDY = 0;
constexpr int cellx(int column) { return BOARDX + CELLSIZE * column; }
constexpr int celly(int row) { return BOARDY + CELLSIZE * row; }

// The value that cell (column, row) holds in the solved picture: types 1 to 4 fill row 1
// from the left, 5 to 8 row 2, 9 to 12 row 3, 13 to 15 row 4, and BLANK is at (4, 4).
constexpr int homevalue(int column, int row) { return (4 * (row - 1) + column) % 16; }

// Stores the value in the cell, draws its picture there (values 0 to 15; any other
// value draws none) and then the cell's white frame.
void placetile(int column, int row, int value);

// Lays out and draws the solved picture on all sixteen playing cells; the ring becomes
// BORDER. It does not clear the screen.
void resetboard();

// True when every playing cell holds its home value.
bool issolved();

}  // namespace slider
