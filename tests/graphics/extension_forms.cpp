// A program of the windowed extension includes graphics.h alone and takes the C
// library from it: NULL, malloc and free, rand, snprintf; and the key codes of held
// keys.
#include "graphics.h"

int extension_forms_buffer_sum(void) {
  int* numbers = static_cast<int*>(malloc(4 * sizeof(int)));
  if (numbers == NULL) return -1;
  for (int i = 0; i < 4; ++i) numbers[i] = i;
  const int sum = numbers[0] + numbers[1] + numbers[2] + numbers[3];
  free(numbers);
  srand(1);
  const int r = rand();
  char text[16];
  snprintf(text, sizeof text, "%d", sum);
  return r >= 0 && text[0] == '6' ? sum : -1;
}

int extension_forms_key_codes(void) { return VK_LEFT + VK_UP + VK_RIGHT + VK_DOWN + 'A'; }
