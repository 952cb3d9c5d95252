/* Tic-tac-toe for two players with the mouse: click a free square to put the next
   mark there. The game ends when a row is full or the board is. */
#include <graphics.h>

/* Lets two players take turns on a grid held in board, where 0 is a free square and 1 or 2 the
   player who took it. Each accepted click is stored, drawn and then tested for a win; other clicks
   leave the turn unchanged. */
#define SIDE 120
#define LEFT 140
#define TOP 60

static int board[3][3];

/* Returns the player who holds a full row, column or diagonal, otherwise 0. The non-zero tests are
   needed because three free squares are equal too. */
static int winner(void) {
  int i;
  for (i = 0; i < 3; i++) {
    if (board[i][0] && board[i][0] == board[i][1] && board[i][1] == board[i][2])
      return board[i][0];
    if (board[0][i] && board[0][i] == board[1][i] && board[1][i] == board[2][i])
      return board[0][i];
  }
  if (board[1][1] && ((board[0][0] == board[1][1] && board[1][1] == board[2][2]) ||
                      (board[0][2] == board[1][1] && board[1][1] == board[2][0])))
    return board[1][1];
  return 0;
}

static void mark(int row, int col, int player) {
  int x = LEFT + col * SIDE + SIDE / 2, y = TOP + row * SIDE + SIDE / 2;
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  if (player == 1) {
    setcolor(LIGHTRED);
    line(x - 35, y - 35, x + 35, y + 35);
    line(x + 35, y - 35, x - 35, y + 35);
  } else {
    setcolor(LIGHTCYAN);
    circle(x, y, 38);
  }
}

int main(void) {
  int i, player = 1, moves = 0, won = 0;
  initwindow(640, 480, "Tic-tac-toe", 0, 0, 0, 1);
  setcolor(WHITE);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  for (i = 1; i < 3; i++) {
    line(LEFT + i * SIDE, TOP, LEFT + i * SIDE, TOP + 3 * SIDE);
    line(LEFT, TOP + i * SIDE, LEFT + 3 * SIDE, TOP + i * SIDE);
  }
  while (!won && moves < 9) {
    int x, y, row, col;
    while (!ismouseclick(WM_LBUTTONDOWN)) delay(20);
    getmouseclick(WM_LBUTTONDOWN, x, y);
    /* Must come before the division, which rounds toward zero: x = 100 would give (100 - 140) /
       120 = 0, the first column. */
    if (x < LEFT || y < TOP || x >= LEFT + 3 * SIDE || y >= TOP + 3 * SIDE) continue;
    row = (y - TOP) / SIDE;
    col = (x - LEFT) / SIDE;
    if (board[row][col]) continue;
    board[row][col] = player;
    mark(row, col, player);
    moves++;
    /* Tested even after the ninth mark, so a row completed by the last move counts as a win, not a
       draw. */
    won = winner();
    player = 3 - player;
  }
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  setcolor(YELLOW);
  outtextxy(LEFT + 3 * SIDE / 2, TOP + 3 * SIDE + 10,
            won == 1 ? "X wins" : won == 2 ? "O wins" : "A draw");
  getch();
  closegraph();
  return 0;
}
