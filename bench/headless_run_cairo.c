/* The peer of headless_run_program.c: the same picture drawn with cairo on a 900 by 480
   image surface (antialiasing off, one line of text through fontconfig's default face)
   and written as a PNG, in a process of its own each run. */
#include <cairo.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 900, 480);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 150.5, 200.5, 300, 200);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.66, 0.33, 0);
  cairo_rectangle(cr, 151, 201, 300, 200);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 0.33);
  cairo_arc(cr, 600.5, 90.5, 40, 0, 6.2832);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 400.5);
  cairo_line_to(cr, 899, 400.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0.66, 0);
  cairo_save(cr);
  cairo_translate(cr, 700, 300);
  cairo_scale(cr, 60, 30);
  cairo_arc(cr, 0, 0, 1, 0, 6.2832);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.33, 1, 1);
  cairo_set_font_size(cr, 12);
  cairo_move_to(cr, 20, 32);
  cairo_show_text(cr, "Score: 10");
  cairo_destroy(cr);
  int status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
